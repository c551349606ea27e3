// A MIDI input on the test's JACK server that keeps every message it gets with its frame time:
// the synthesizer's side of a send, as a test sees it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelktest {

struct ReceivedMessage {
    std::uint64_t frame = 0; ///< the server's frame time at which it arrived
    std::vector<std::uint8_t> bytes;
};

class JackMidiReceiver {
  public:
    /// Connects to the default server as `clientName` with one MIDI input "in"; throws when it
    /// cannot.
    explicit JackMidiReceiver(const std::string& clientName = "zsc_synth");
    ~JackMidiReceiver();
    JackMidiReceiver(const JackMidiReceiver&) = delete;
    JackMidiReceiver& operator=(const JackMidiReceiver&) = delete;

    /// "zsc_synth:in"
    std::string portName() const;
    std::uint32_t sampleRate() const;
    std::uint32_t periodFrames() const;

    /// Waits until `count` messages have arrived or `timeout` has passed; true when they have.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout) const;
    std::vector<ReceivedMessage> messages() const;
    /// Periods the server missed, and messages lost because the test's own buffer was full:
    /// either makes the timing of a run worthless.
    int xruns() const;
    /// Periods missed between two frame times, give or take a period: a sender's clients
    /// joining and leaving the server cost periods, but before its first message and after its
    /// last one they do not touch the timing.
    int xrunsBetween(std::uint64_t firstFrame, std::uint64_t lastFrame) const;
    int lost() const;
    void clear();

    struct State;

  private:
    std::shared_ptr<State> state_;
};

} // namespace zelktest
