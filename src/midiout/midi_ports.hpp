// The MIDI output ports a bank can be sent to, and the one a user means.
//
// Ports are numbered from 0 in the order listed: ALSA's first, then JACK's.
#pragma once

#include "midiout/midi_api.hpp"

#include <string>
#include <vector>

namespace zelk::midiout {

struct Port {
    int number = 0;
    std::string name; ///< as the MIDI system names it: "client:port" for JACK
    Api api = Api::Alsa;
};

struct PortList {
    std::vector<Port> ports;
    /// Why a MIDI system gave no ports: "JACK: no server running".
    std::vector<std::string> unavailable;
};

/// The output ports of ALSA's sequencer and of JACK, or of the one `api` names. Takes a bounded
/// time: a MIDI system that does not answer within a few seconds is reported as unavailable.
PortList listPorts(Api api);

/// The port that `spec` names: its number, its exact name, or a part of its name that no other
/// port shares. Throws zelk::Error saying what exists when there is no such port.
Port choosePort(const PortList& list, const std::string& spec);

} // namespace zelk::midiout
