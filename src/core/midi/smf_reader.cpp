/*
 * Turns the bytes of a Standard MIDI File into one stream of events in tick order across its
 * tracks. The constructor checks the header, locates the track chunks and puts the first event of
 * each into a heap; each later call takes the earliest event out and reads the next one from the
 * same track. Tracks are thus decoded one event ahead of the caller, and a fault in one surfaces
 * only when reading gets there. The tracks read straight from the caller's bytes, which must stay
 * alive and unchanged as long as the reader is used.
 */
#include "midi/smf_reader.hpp"

#include "error.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zelk::midi {

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kMinHeaderLength = 6;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;

// Checks no bounds: the caller must know that byteCount bytes are there, and more than 4 would
// push the first ones out of the result. The bytes 00 00 01 E0 give 480.
std::uint32_t bigEndian(const std::uint8_t* at, int byteCount) {
    std::uint32_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        value = (value << 8) | at[i];
    }
    return value;
}

/// Whatever is wrong with a MIDI file, no bank can be read from it.
[[noreturn]] void failIn(const std::string& name, const std::string& what) {
    throw Error(ErrorKind::NotBank, name + ": " + what);
}

std::string offsetText(std::size_t offset) {
    return "byte offset " + std::to_string(offset);
}

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two. The low four bits are the channel and are masked off, so 0xC5 gives 1.
int channelDataBytes(std::uint8_t status) {
    const std::uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

} // namespace

std::string describeWhere(const SmfEvent& event) {
    return "event " + std::to_string(event.number) + " of track " + std::to_string(event.track) +
           " (" + offsetText(event.offset) + ")";
}

/// Reads the events of one track chunk, one at a time. Every read is checked against the chunk's
/// end, so a wrong chunk length is reported as such and never reads past the buffer.
class SmfReader::Track {
  public:
    // Only the address of `name` is kept, so the string must outlive the track and stay in place;
    // the reader passes its own name_.
    Track(std::span<const std::uint8_t> file, std::size_t begin, std::size_t end, int track,
          const std::string& name)
        : file_(file), pos_(begin), end_(end), track_(track), name_(&name) {}

    /// The track's next event; false after its End of Track.
    bool next(SmfEvent& event) {
        if (ended_) {
            return false;
        }
        const std::uint32_t number = ++number_;
        // Nothing is left where an event should begin. An event that begins but is cut off is
        // reported by overrun() instead.
        if (pos_ >= end_) {
            fail("track " + std::to_string(track_) + " ends at " + offsetText(end_) +
                 " without an End of Track event (wrong chunk length)");
        }
        // The place is filled in before the first read, because the messages of the reads below
        // describe the event by it. The reset matters too: the reader passes the same object again
        // for a track's next event.
        event = SmfEvent{};
        event.track = track_;
        event.number = number;
        event.offset = pos_;
        // The file stores the distance from the previous event; the running sum makes ticks
        // comparable between tracks.
        tick_ += readVarLen(event);
        event.tick = tick_;

        const std::uint8_t first = readByte(event);
        if (first == 0xFF) {
            event.kind = EventKind::Meta;
            event.type = readByte(event);
            // The length is read as an argument, so pos_ already stands on the first data byte
            // when readBlock starts.
            event.data = readBlock(event, readVarLen(event));
            // Meta and SysEx events cancel running status: a data byte right after one is refused,
            // not taken as a channel message.
            runningStatus_ = 0;
        } else if (first == 0xF0 || first == 0xF7) {
            event.kind = first == 0xF0 ? EventKind::SysEx : EventKind::Escape;
            event.type = first;
            event.data = readBlock(event, readVarLen(event));
            runningStatus_ = 0;
        } else if (first >= 0x80 && first < 0xF0) {
            event.kind = EventKind::Channel;
            event.type = first;
            runningStatus_ = first;
            event.data = readChannelData(event);
        } else if (first < 0x80) {
            // 0 can mean "none" because a stored status is at least 0x80. After 90 3C 40, an event
            // whose bytes are 3E 40 is read as another 0x90 message.
            if (runningStatus_ == 0) {
                fail("data byte " + hex(first) + " without a status byte before it at " +
                     describeWhere(event));
            }
            --pos_; // the byte was the first data byte
            event.kind = EventKind::Channel;
            event.type = runningStatus_;
            event.statusWritten = false;
            event.data = readChannelData(event);
        } else {
            // Left over here are 0xF1 to 0xF6 and 0xF8 to 0xFE.
            fail("status byte " + hex(first) + " is not allowed in a MIDI file, at " +
                 describeWhere(event));
        }
        if (event.kind == EventKind::Meta && event.type == kMetaEndOfTrack) {
            if (!event.data.empty()) {
                fail("End of Track with " + std::to_string(event.data.size()) +
                     " data bytes instead of none at " + describeWhere(event));
            }
            if (pos_ != end_) {
                fail("End of Track at " + describeWhere(event) + ", but the chunk of track " +
                     std::to_string(track_) + " claims " + std::to_string(end_ - pos_) +
                     " more bytes (wrong chunk length)");
            }
            // The End of Track event itself is still handed out; only the next call returns false.
            ended_ = true;
        }
        return true;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const { failIn(*name_, what); }

    [[noreturn]] void overrun(const SmfEvent& event) const {
        fail(describeWhere(event) + " runs past the end of its track chunk at " + offsetText(end_) +
             " (wrong chunk length)");
    }

    static std::string hex(std::uint8_t value) {
        static const char digits[] = "0123456789ABCDEF";
        return std::string{'0', 'x', digits[value >> 4], digits[value & 0x0F]};
    }

    std::uint8_t readByte(const SmfEvent& event) {
        if (pos_ >= end_) {
            overrun(event);
        }
        return file_[pos_++];
    }

    // Seven bits per byte, highest first, the top bit saying that another byte follows: 83 60
    // gives 3 * 128 + 96 = 480. Four bytes reach at most 0x0FFFFFFF.
    std::uint32_t readVarLen(const SmfEvent& event) {
        std::uint32_t value = 0;
        for (int count = 0; count < 4; ++count) {
            const std::uint8_t byte = readByte(event);
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        fail("variable-length number longer than 4 bytes at " + describeWhere(event));
    }

    // The length is compared with what remains, since pos_ never passes end_ and the subtraction
    // cannot wrap. The block is a view into the file, not a copy.
    std::span<const std::uint8_t> readBlock(const SmfEvent& event, std::uint32_t length) {
        if (length > end_ - pos_) {
            overrun(event);
        }
        const auto block = file_.subspan(pos_, length);
        pos_ += length;
        return block;
    }

    // event.type must be set before the call, as it decides how many bytes are read.
    std::span<const std::uint8_t> readChannelData(const SmfEvent& event) {
        const auto data =
            readBlock(event, static_cast<std::uint32_t>(channelDataBytes(event.type)));
        for (const std::uint8_t byte : data) {
            if (byte >= 0x80) {
                fail("channel message " + hex(event.type) + " has data byte " + hex(byte) +
                     " above 7 bits at " + describeWhere(event));
            }
        }
        return data;
    }

    std::span<const std::uint8_t> file_;
    // Both positions count from the start of the file, not of the chunk, and so do the offsets in
    // messages.
    std::size_t pos_;
    std::size_t end_;
    int track_;
    const std::string* name_;
    std::uint64_t tick_ = 0;
    std::uint32_t number_ = 0;
    std::uint8_t runningStatus_ = 0;
    bool ended_ = false;
};

// The one event read ahead from a track, and the index in tracks_ (from 0) of the track that
// supplies its successor.
struct SmfReader::Pending {
    SmfEvent event;
    std::size_t trackIndex;
};

SmfReader::SmfReader(std::span<const std::uint8_t> bytes, std::string name)
    : bytes_(bytes), name_(std::move(name)) {
    // The parameter `name` has been moved from by now, so messages must use name_.
    const auto fail = [this](const std::string& what) { failIn(name_, what); };

    if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        fail("not a Standard MIDI File: it does not begin with \"MThd\"");
    }
    if (bytes.size() < kChunkHeaderBytes + kMinHeaderLength) {
        fail("the file is truncated: it ends at " + offsetText(bytes.size()) +
             ", inside its header chunk");
    }
    const std::uint32_t headerLength = bigEndian(bytes.data() + 4, 4);
    if (headerLength < kMinHeaderLength) {
        fail("the header chunk's length is " + std::to_string(headerLength) +
             ", less than 6 (wrong chunk length)");
    }
    if (headerLength > bytes.size() - kChunkHeaderBytes) {
        fail("the file is truncated: its header chunk claims " + std::to_string(headerLength) +
             " bytes but only " + std::to_string(bytes.size() - kChunkHeaderBytes) + " follow");
    }

    format_ = static_cast<int>(bigEndian(bytes.data() + 8, 2));
    trackCount_ = static_cast<int>(bigEndian(bytes.data() + 10, 2));
    division_ = static_cast<std::uint16_t>(bigEndian(bytes.data() + 12, 2));
    if (format_ > 1) {
        fail("format " + std::to_string(format_) +
             " is not supported: a bank comes as format 0 or 1");
    }
    if (trackCount_ == 0) {
        fail("the header declares no track");
    }
    if (format_ == 0 && trackCount_ != 1) {
        fail("format 0 allows one track, but the header declares " + std::to_string(trackCount_));
    }
    if (division_ == 0) {
        fail("the header's division is 0 ticks per quarter note");
    }
    // With the top bit set, the high byte is the negated frame rate and the low byte the ticks per
    // frame: 0xE728 means 25 frames per second and 40 ticks.
    if ((division_ & 0x8000) != 0) {
        const int framesPerSecond = -static_cast<std::int8_t>(division_ >> 8);
        if ((framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 &&
             framesPerSecond != 30) ||
            (division_ & 0xFF) == 0) {
            fail("the header's time division " + std::to_string(division_) +
                 " names no valid SMPTE timing");
        }
    }

    // A header longer than 6 bytes is accepted and its extra bytes skipped. pos stays within the
    // buffer from here on, which keeps the subtractions below from wrapping.
    std::size_t pos = kChunkHeaderBytes + headerLength;
    tracks_.reserve(static_cast<std::size_t>(trackCount_));
    // Only an MTrk chunk advances `track`. The loop still ends, as every turn moves pos on by at
    // least 8 bytes or throws.
    for (int track = 1; track <= trackCount_;) {
        const std::string chunkName =
            "track chunk " + std::to_string(track) + " of " + std::to_string(trackCount_);
        if (bytes.size() - pos < kChunkHeaderBytes) {
            fail("the file is truncated: it ends at " + offsetText(bytes.size()) + ", where " +
                 chunkName + " should begin");
        }
        const std::uint32_t length = bigEndian(bytes.data() + pos + 4, 4);
        const bool isTrack = std::memcmp(bytes.data() + pos, "MTrk", 4) == 0;
        if (length > bytes.size() - pos - kChunkHeaderBytes) {
            fail("the file is truncated: " +
                 (isTrack ? chunkName : std::string("a chunk of another kind")) + " at " +
                 offsetText(pos) + " claims " + std::to_string(length) + " bytes but only " +
                 std::to_string(bytes.size() - pos - kChunkHeaderBytes) + " follow");
        }
        const std::size_t begin = pos + kChunkHeaderBytes;
        pos = begin + length;
        if (!isTrack) {
            continue; // chunks of unknown kinds are skipped, as the standard asks
        }
        tracks_.emplace_back(bytes, begin, pos, track, name_);
        ++track;
    }

    queue_.reserve(tracks_.size());
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Pending pending{{}, i};
        if (tracks_[i].next(pending.event)) {
            queue_.push_back(pending);
            std::push_heap(queue_.begin(), queue_.end(), laterThan);
        }
    }
}

// Defined here because Track and Pending are complete types only in this file.
SmfReader::~SmfReader() = default;

bool SmfReader::next(SmfEvent& event) {
    if (queue_.empty()) {
        return false;
    }
    // Moves the earliest event to the back, where it is copied out before its track overwrites the
    // entry with its next one.
    std::pop_heap(queue_.begin(), queue_.end(), laterThan);
    Pending& pending = queue_.back();
    event = pending.event;
    if (tracks_[pending.trackIndex].next(pending.event)) {
        std::push_heap(queue_.begin(), queue_.end(), laterThan);
    } else {
        queue_.pop_back();
    }
    return true;
}

// The standard heap keeps its greatest element in front, so ordering by "later" puts the earliest
// there. At equal ticks the lower track index goes first, which keeps the order the same on every
// run.
bool SmfReader::laterThan(const Pending& a, const Pending& b) {
    return a.event.tick != b.event.tick ? a.event.tick > b.event.tick : a.trackIndex > b.trackIndex;
}

} // namespace zelk::midi
