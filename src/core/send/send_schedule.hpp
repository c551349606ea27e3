// A bank file as a timed list of MIDI messages for a port: what to send, in which order, and
// when, for a pacing. Nothing here touches a port, so the timing is checked without one.
//
// Every message is whole and carries its own status byte: running status is never used, and a
// System Exclusive message goes as one piece from F0 to F7. Times count nanoseconds from the
// moment the first message goes out.
#pragma once

#include "send/pacing.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelk::send {

struct FileMessage {
    std::vector<std::uint8_t> bytes; ///< as sent: status byte first, a SysEx from F0 to F7
    Nanos fileTime{0};               ///< where the file places it, following its tempo
};

/// The messages a player sends for a bank file, in the order it sends them. The file is checked
/// by the bank reader first, so a damaged bank is refused before anything could be sent. Meta
/// events are not sent. Throws zelk::Error naming the file and the reason; that includes a
/// System Exclusive message split into packets, which cannot go as one whole message.
std::vector<FileMessage> bankMessages(std::span<const std::uint8_t> file, const std::string& name);

/// As bankMessages, for the file at `path`; its bytes are read once, so the events sent are the
/// very ones that were checked.
std::vector<FileMessage> bankMessagesFromFile(const std::string& path);

struct ScheduledMessage {
    std::vector<std::uint8_t> bytes;
    Nanos sendAt{0}; ///< from the first message on
    /// How long after the previous message's actual sending this one may go at the earliest,
    /// when the send has been held up (see SendTimeline). Under the cable and gap pacings it is
    /// the schedule's own gap, which keeps both the pacing and the file's pauses whole after a
    /// delay. Under the file's timing it is 0: messages keep their places in the file's time.
    Nanos afterPrevious{0};
};

struct SendSchedule {
    std::vector<ScheduledMessage> messages;
    /// Until the synthesizer has had everything: the last message's time, and with the cable
    /// pacing the time its bytes take on the line.
    Nanos duration{0};
    std::uint64_t totalBytes = 0;
};

/// Times `messages` for `pacing`: the gap before each message is the larger of the file's own
/// gap and what the pacing asks after the message before it. So no message goes earlier than
/// the file's timing allows, and the file's pauses (a second before each play command) are
/// kept whole, also after a transfer that the pacing has drawn out.
SendSchedule scheduleSend(const std::vector<FileMessage>& messages, const Pacing& pacing);

} // namespace zelk::send
