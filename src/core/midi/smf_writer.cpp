/*
 * Builds a one-track MIDI file in a single growing byte buffer. The constructor writes both chunk
 * headers with a track length of zero, the append methods add events behind them in call order,
 * and finish() adds the end marker, fills in the length and gives the buffer away. The offsets
 * below tie these steps together, so they must match the bytes the constructor writes.
 */
#include "midi/smf_writer.hpp"

#include <initializer_list>
#include <utility>

namespace zelk::midi {

namespace {

constexpr std::size_t kHeaderChunkBytes = 14;                     // "MThd", length 6, 6 data bytes
constexpr std::size_t kTrackLengthOffset = kHeaderChunkBytes + 4; // after "MTrk"
// The track length sits at byte 18 and the events start at byte 22.
constexpr std::size_t kTrackDataOffset = kTrackLengthOffset + 4;

void appendBytes(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The highest byte goes first: 500000 in three bytes is shifted by 16, 8 and 0 and gives 07 A1 20.
void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int byteCount) {
    for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void writeBigEndian32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

} // namespace

// Groups come off the low end but are written from the high end, hence the small array: 200 splits
// into 0x48 and 0x01 and is written as 0x81 0x48. Zero still gives one byte, because the loop body
// runs before its test.
void appendVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count > 1) {
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

SmfWriter::SmfWriter(std::uint16_t division) {
    bytes_.reserve(kTrackDataOffset + 64);
    appendBytes(bytes_, {'M', 'T', 'h', 'd', 0, 0, 0, 6});
    appendBigEndian(bytes_, 0, 2); // format 0: a single track
    appendBigEndian(bytes_, 1, 2); // one track
    appendBigEndian(bytes_, division, 2);
    appendBytes(bytes_, {'M', 'T', 'r', 'k', 0, 0, 0, 0}); // length patched by finish()
}

void SmfWriter::reserve(std::size_t bytes) {
    // The 4 extra bytes are for the End of Track event.
    bytes_.reserve(kTrackDataOffset + bytes + 4);
}

void SmfWriter::appendTempo(std::uint32_t delta, std::uint32_t microsPerQuarter) {
    appendVarLen(bytes_, delta);
    appendBytes(bytes_, {0xFF, 0x51, 0x03});
    appendBigEndian(bytes_, microsPerQuarter & 0xFFFFFF, 3);
}

// With 127 data bytes the count is 128, which takes two bytes, 0x81 0x00.
void SmfWriter::appendSysEx(std::uint32_t delta, std::span<const std::uint8_t> data) {
    appendVarLen(bytes_, delta);
    bytes_.push_back(0xF0);
    // The count covers the closing 0xF7 as well; readers that forget it misparse every
    // message whose count crosses a 7-bit boundary.
    appendVarLen(bytes_, static_cast<std::uint32_t>(data.size() + 1));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    bytes_.push_back(0xF7);
}

void SmfWriter::appendControlChange(std::uint32_t delta, int channel, int controller, int value) {
    appendVarLen(bytes_, delta);
    // Channel 1 gives status 0xB0 and channel 16 gives 0xBF.
    bytes_.push_back(static_cast<std::uint8_t>(0xB0 | ((channel - 1) & 0x0F)));
    bytes_.push_back(static_cast<std::uint8_t>(controller & 0x7F));
    bytes_.push_back(static_cast<std::uint8_t>(value & 0x7F));
}

std::vector<std::uint8_t> SmfWriter::finish() {
    // Must come before the length is taken, which counts these four bytes too: a track without
    // other events has length 4.
    appendBytes(bytes_, {0x00, 0xFF, 0x2F, 0x00});
    writeBigEndian32(bytes_.data() + kTrackLengthOffset,
                     static_cast<std::uint32_t>(bytes_.size() - kTrackDataOffset));
    return std::move(bytes_);
}

} // namespace zelk::midi
