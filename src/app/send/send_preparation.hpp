// What the send dialog makes off the window's thread: the MIDI ports it can send to and the
// bank it sends. Each worker holds copies of all it reads and hands back a value, so that a
// dialog closed meanwhile only has to drop the answer.
#pragma once

#include "core/send/send_schedule.hpp"
#include "midiout/midi_ports.hpp"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zelk::app {

/// The work that makes the bank file's bytes; runs on a worker, so it holds copies of all it
/// reads. Its diagnostic lines go to the stream it is given (the window's own stream is only
/// written on the window's thread). Throws (zelk::Error) when the bank cannot be made.
using BankJob = std::function<std::vector<std::uint8_t>(std::ostream& diag)>;
/// Called on the window's thread whenever a bank is wanted (when the dialog opens, and again
/// when 送信 is pressed): takes what is to be sent at that moment, the list and the options,
/// and returns the work that makes its bank. May throw (zelk::Error) as a job does.
using BankSnapshot = std::function<BankJob()>;
/// Lists the MIDI output ports; runs on a worker. The program lists every API's.
using PortLister = std::function<midiout::PortList()>;

/// A bank as a worker hands it back.
struct PreparedBank {
    std::vector<send::FileMessage> messages;
    bool built = false;
    std::string error;    ///< why it was not built, in English
    std::string diagText; ///< the job's diagnostic lines
};

/// Runs `job` and splits its bytes into the messages to send; never throws.
PreparedBank prepareBank(const BankJob& job);

/// Runs `list`; a lister that throws gives no ports and its reason; never throws.
midiout::PortList listPortsOf(const PortLister& list);

/// The ports of every MIDI system there is.
midiout::PortList listEveryPort();

} // namespace zelk::app
