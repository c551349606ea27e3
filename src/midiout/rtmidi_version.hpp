// The version of the RtMidi library the tool sends through, for the about box.
#pragma once

#include <string>

namespace zelk::midiout {

std::string rtMidiVersion();

} // namespace zelk::midiout
