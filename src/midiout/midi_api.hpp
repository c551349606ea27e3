// The MIDI systems that the tool sends through: ALSA's sequencer first, then JACK. Both are
// reached through RtMidi; these helpers only decide which one and keep their libraries quiet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelk::midiout {

enum class Api {
    Any, ///< ALSA's sequencer where there is one, then JACK
    Alsa,
    Jack,
};

/// "ALSA", "JACK" as users see them.
std::string apiName(Api api);

/// "alsa" or "jack" as given on the command line.
std::optional<Api> parseApi(std::string_view text);

/// Why ALSA's sequencer cannot be used, or nothing when it can. RtMidi's own ALSA constructor
/// prints to standard error before it throws, so the sequencer is tried here first.
std::optional<std::string> alsaUnavailable();

/// Why JACK cannot be used, or nothing when a server is running. RtMidi prints a warning of its
/// own when it finds none.
std::optional<std::string> jackUnavailable();

/// Routes the diagnostics that ALSA's and JACK's libraries print on their own (several lines
/// for every attempt to reach a server that is not running) away from standard error: the tool
/// says what went wrong in its own words.
void quietMidiLibraries();

} // namespace zelk::midiout
