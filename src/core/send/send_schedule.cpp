/*
 * Turns a bank file's events into whole messages stamped with their file time, then lays those out
 * for a pacing. Reading the bank is the part that refuses bad input; scheduling is plain
 * arithmetic on the resulting list. Only the differences between neighbouring file times enter the
 * schedule, so its first message goes at zero.
 */
#include "send/send_schedule.hpp"

#include "bank/bank_reader.hpp"
#include "error.hpp"
#include "midi/smf_reader.hpp"
#include "midi/tempo_map.hpp"

#include <algorithm>

namespace zelk::send {

namespace {

using midi::EventKind;
using midi::SmfEvent;

[[noreturn]] void refuse(const std::string& name, const std::string& what, const SmfEvent& event) {
    throw Error(name + ": " + what + ", at " + midi::describeWhere(event));
}

} // namespace

std::vector<FileMessage> bankMessages(std::span<const std::uint8_t> file, const std::string& name) {
    (void)bank::readBank(file, name); // refuses a damaged bank with the reader's own words

    midi::SmfReader smf(file, name);
    midi::TempoMap tempo(smf.division());
    std::vector<FileMessage> messages;
    SmfEvent event;
    while (smf.next(event)) {
        // Every event goes through the tempo map, including the Meta ones skipped below, since
        // tempo changes are themselves Meta events.
        tempo.advance(event);
        FileMessage message;
        message.fileTime = tempo.nanos();
        switch (event.kind) {
        case EventKind::Meta:
            continue; // for the player, not for the synthesizer
        case EventKind::Escape:
            refuse(name,
                   "escaped bytes (F7) cannot be sent as whole messages; this is no bank as the "
                   "tool writes it",
                   event);
        case EventKind::SysEx:
            if (event.data.empty() || event.data.back() != 0xF7) {
                refuse(name,
                       "System Exclusive message split into packets; it cannot be sent as one "
                       "whole message",
                       event);
            }
            message.bytes.reserve(1 + event.data.size());
            // The event's data lacks the opening F0 but ends with F7, so only the first byte has
            // to be put back.
            message.bytes.push_back(0xF0);
            break;
        case EventKind::Channel:
            message.bytes.reserve(1 + event.data.size());
            message.bytes.push_back(event.type); // also where the file used running status
            break;
        }
        message.bytes.insert(message.bytes.end(), event.data.begin(), event.data.end());
        messages.push_back(std::move(message));
    }
    return messages;
}

std::vector<FileMessage> bankMessagesFromFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = bank::readBankFileBytes(path);
    // The messages copy their bytes, so none refers to this local buffer after the return.
    return bankMessages(bytes, path);
}

SendSchedule scheduleSend(const std::vector<FileMessage>& messages, const Pacing& pacing) {
    SendSchedule schedule;
    schedule.messages.reserve(messages.size());
    const bool gapsHoldAfterDelay = pacing.kind != Pacing::Kind::File;
    Nanos at{0};
    Nanos holdAfterPrevious{0};
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const FileMessage& message = messages[i];
        Nanos gap{0};
        if (i > 0) {
            const Nanos fileGap = message.fileTime - messages[i - 1].fileTime;
            gap = std::max(fileGap, holdAfterPrevious);
            at += gap;
        }
        // Set only after this message's gap is worked out, because it applies to the next one.
        holdAfterPrevious = pacing.after(message.bytes.size());
        schedule.totalBytes += message.bytes.size();
        schedule.messages.push_back({message.bytes, at, gapsHoldAfterDelay ? gap : Nanos{0}});
    }
    // An empty list has no last message to ask, and its duration stays zero.
    if (!messages.empty()) {
        // The cable carries the last message for its full time; after the other pacings the
        // synthesizer has it as soon as it is sent.
        schedule.duration =
            at + (pacing.kind == Pacing::Kind::Cable ? pacing.after(messages.back().bytes.size())
                                                     : Nanos{0});
    }
    return schedule;
}

} // namespace zelk::send
