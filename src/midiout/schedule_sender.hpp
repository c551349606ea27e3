// Sends a timed schedule of MIDI messages to a port, on a worker thread, with progress.
//
// RtMidi's JACK output waits for ever inside a send once its server has died, and no call can
// free it. So the worker owns everything it uses (shared with this object, never borrowed), is
// never joined, and is watched: a call into the MIDI system that takes longer than a few
// seconds ends the send as failed, and the worker is left behind. The caller never waits longer
// than it asks to.
#pragma once

#include "midiout/midi_ports.hpp"
#include "send/send_schedule.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zelk::midiout {

using Nanos = std::chrono::nanoseconds;

/// Why a send failed, for a front-end to word in its own language; SendProgress::error keeps
/// the English detail.
enum class SendFailure {
    None,
    NoMidiSystem,   ///< ALSA's sequencer or a JACK server is not there
    PortGone,       ///< the port is not there any more, before or during the send
    CannotOpen,     ///< the port is there but could not be opened
    ServerStopped,  ///< the JACK server stopped during the send
    NotAnswering,   ///< a call into the MIDI system did not return in time
    MessageTooLong, ///< a message the MIDI system cannot carry
    Refused,        ///< the MIDI system refused a message
    Other,
};

struct SendProgress {
    enum class State {
        Opening, ///< connecting to the port
        Sending,
        Done,    ///< every message sent
        Stopped, ///< stopped between two messages on request
        Failed,  ///< see error
    };
    State state = State::Opening;
    std::size_t messagesSent = 0;
    std::uint64_t bytesSent = 0;
    /// Until the synthesizer has everything, from now, as the sending has actually gone (a
    /// send that was held up ends later than its schedule).
    Nanos timeLeft{0};
    /// From the first message on; once finished, the whole send's time.
    Nanos elapsed{0};
    SendFailure failure = SendFailure::None; ///< Failed only
    std::string error;                       ///< Failed only: what happened, in English

    bool finished() const { return state >= State::Done; }
};

struct SenderOptions {
    /// The longest a single call into the MIDI system may take before the port counts as dead.
    Nanos stallTimeout = std::chrono::seconds(3);
    /// How often, at most, the worker looks whether the port still exists.
    Nanos portCheckInterval = std::chrono::milliseconds(100);
};

class ScheduleSender {
  public:
    /// Starts sending at once.
    ScheduleSender(std::shared_ptr<const send::SendSchedule> schedule, Port port,
                   SenderOptions options = {});
    /// Stops the send between two messages and returns at once; the worker ends by itself
    /// (the process's end waits a bounded time for it).
    ~ScheduleSender();
    ScheduleSender(const ScheduleSender&) = delete;
    ScheduleSender& operator=(const ScheduleSender&) = delete;

    SendProgress progress() const;
    /// Asks the worker to stop before its next message; a message is never cut.
    void stop();
    /// Waits until the send has ended or `timeout` has passed; true when it has ended.
    bool waitFinished(Nanos timeout) const;
    /// Whether a worker had to be left behind in a call that did not return.
    bool abandoned() const;

    struct Job;

  private:
    std::shared_ptr<Job> job_;
};

} // namespace zelk::midiout
