// Notices that the JACK server has gone. RtMidi cannot tell: its port list still shows the
// ports of a dead server, and its send waits for ever for a buffer that nothing empties any
// more. A client of our own hears the server's shutdown, so the sender can stop before that.
#pragma once

#include <atomic>

struct _jack_client;

namespace zelk::midiout {

class JackServerWatch {
  public:
    /// Connects to the server RtMidi uses (the default one); gone() is true at once when there
    /// is none.
    JackServerWatch();
    ~JackServerWatch();
    JackServerWatch(const JackServerWatch&) = delete;
    JackServerWatch& operator=(const JackServerWatch&) = delete;

    bool gone() const { return gone_.load(); }

  private:
    _jack_client* client_ = nullptr;
    std::atomic<bool> gone_{false};
};

} // namespace zelk::midiout
