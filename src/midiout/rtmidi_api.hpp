// What the port listing and the sender share about RtMidi. Internal to this library.
#pragma once

#include "midiout/midi_api.hpp"

#include <rtmidi/RtMidi.h>
#include <string>

namespace zelk::midiout {

/// How the tool shows up as a client of the MIDI system.
inline constexpr const char* kClientName = "ZelkSampleConv";

inline RtMidi::Api rtMidiApi(Api api) {
    return api == Api::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

/// An RtMidi output whose complaints are kept for the caller to act on. Once an error callback
/// is set, RtMidi neither prints nor throws: every call must be followed by a look at
/// problem(). The constructor may still throw RtMidiError.
class RtOutput {
  public:
    explicit RtOutput(Api api) : out_(rtMidiApi(api), kClientName) {
        out_.setErrorCallback(
            [](RtMidiError::Type type, const std::string& text, void* self) {
                auto* output = static_cast<RtOutput*>(self);
                output->problem_ = text;
                output->fatal_ = output->fatal_ || (type != RtMidiError::WARNING &&
                                                    type != RtMidiError::DEBUG_WARNING);
            },
            this);
    }
    RtOutput(const RtOutput&) = delete;
    RtOutput& operator=(const RtOutput&) = delete;

    RtMidiOut& operator*() { return out_; }
    RtMidiOut* operator->() { return &out_; }

    /// The last warning or error since clear(); empty when there was none.
    const std::string& problem() const { return problem_; }
    bool fatal() const { return fatal_; }
    void clear() {
        problem_.clear();
        fatal_ = false;
    }

  private:
    // Declared before the output, so that they outlive the callbacks of its destructor.
    std::string problem_;
    bool fatal_ = false;
    RtMidiOut out_;
};

} // namespace zelk::midiout
