#include "send/send_schedule.hpp"

#include "bank/bank_reader.hpp"
#include "error.hpp"
#include "midi/smf_reader.hpp"

#include <algorithm>

namespace zelk::send {

namespace {

using midi::EventKind;
using midi::SmfEvent;

constexpr std::uint8_t kMetaSetTempo = 0x51;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kNanosPerMicro = 1'000;

/// Ticks to nanoseconds along the file's tempo map, rounded up so that a message is never
/// timed before its exact place. Kept as an exact fraction between tempo changes: rounding
/// each step would let a long file drift.
class TickTimer {
  public:
    explicit TickTimer(std::uint16_t division) : division_(division) {
        if (division_ & 0x8000) {
            // SMPTE: frames per second (29 stands for 29.97) times ticks per frame.
            const int fps = -static_cast<std::int8_t>(division_ >> 8);
            const int ticksPerFrame = division_ & 0xFF;
            nanosNumerator_ = kNanosPerSecond * (fps == 29 ? 1001 : 1);
            ticksDenominator_ = static_cast<std::int64_t>(fps == 29 ? 30000 : fps) * ticksPerFrame;
        } else {
            nanosNumerator_ = 500'000 * kNanosPerMicro; // 120 beats per minute until told
            ticksDenominator_ = division_;
        }
    }

    Nanos at(const SmfEvent& event) {
        const auto ticks = static_cast<__int128>(event.tick - baseTick_);
        // ceil(base + ticks * numerator / denominator) in whole nanoseconds; the base is kept
        // in units of 1/denominator nanoseconds.
        const __int128 exact = baseScaled_ + ticks * nanosNumerator_;
        const auto nanos =
            static_cast<std::int64_t>((exact + ticksDenominator_ - 1) / ticksDenominator_);
        if (event.kind == EventKind::Meta && event.type == kMetaSetTempo &&
            event.data.size() == 3 && !(division_ & 0x8000)) {
            const std::int64_t micros =
                (event.data[0] << 16) | (event.data[1] << 8) | event.data[2];
            // Rescale the base to the same denominator (the division) with the new numerator.
            baseScaled_ = exact;
            baseTick_ = event.tick;
            nanosNumerator_ = micros * kNanosPerMicro;
        }
        return Nanos{nanos};
    }

  private:
    std::uint16_t division_;
    std::int64_t nanosNumerator_ = 0;   // nanoseconds per quarter note (or per second, SMPTE)
    std::int64_t ticksDenominator_ = 1; // ticks per quarter note (or per second, SMPTE)
    __int128 baseScaled_ = 0;
    std::uint64_t baseTick_ = 0;
};

[[noreturn]] void refuse(const std::string& name, const std::string& what, const SmfEvent& event) {
    throw Error(name + ": " + what + ", at " + midi::describeWhere(event));
}

} // namespace

std::vector<FileMessage> bankMessages(std::span<const std::uint8_t> file, const std::string& name) {
    (void)bank::readBank(file, name); // refuses a damaged bank with the reader's own words

    midi::SmfReader smf(file, name);
    TickTimer timer(smf.division());
    std::vector<FileMessage> messages;
    SmfEvent event;
    while (smf.next(event)) {
        const Nanos time = timer.at(event);
        FileMessage message;
        message.fileTime = time;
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
        holdAfterPrevious = pacing.after(message.bytes.size());
        schedule.totalBytes += message.bytes.size();
        schedule.messages.push_back({message.bytes, at, gapsHoldAfterDelay ? gap : Nanos{0}});
    }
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
