// RtMidi outputs that are kept, not destroyed. RtMidi 5.0's JACK output frees its message buffer
// before it closes its JACK client, while the client's process callback may still be reading
// that buffer: destroying one crashed the tool about once in a hundred sends here. So a JACK
// output, once made, lives as long as the process and goes back on a shelf for the next send or
// port listing. ALSA outputs have no such callback and are destroyed as usual.
#pragma once

#include "midiout/jack_server_watch.hpp"
#include "midiout/midi_api.hpp"
#include "midiout/rtmidi_api.hpp"

#include <memory>

namespace zelk::midiout {

struct ShelvedOutput {
    explicit ShelvedOutput(Api api);

    Api api;
    /// JACK only: made together with the output, so it tells whether the output's own server
    /// is still there (a server restarted meanwhile is another server).
    std::unique_ptr<JackServerWatch> watch;
    RtOutput out;
};

struct ReturnToShelf {
    void operator()(ShelvedOutput* output) const;
};

using OutputHandle = std::unique_ptr<ShelvedOutput, ReturnToShelf>;

/// An output for `api`: one from the shelf whose server is still running, or a new one. May
/// throw RtMidiError. Give it back with its port closed; a handle whose output is stuck in a
/// call or whose server has gone must be released, not returned.
OutputHandle takeOutput(Api api);

/// Keeps an output that must not be touched again (a call into it did not return in time)
/// without destroying it.
void retireOutput(OutputHandle output);

} // namespace zelk::midiout
