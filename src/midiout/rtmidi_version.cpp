/*
 * Asks the RtMidi library itself for its version text.
 */
#include "midiout/rtmidi_version.hpp"

#include <rtmidi/RtMidi.h>

namespace zelk::midiout {

std::string rtMidiVersion() {
    return RtMidi::getVersion();
}

} // namespace zelk::midiout
