/*
 * Pins, byte for byte, what appendVarLen and SmfWriter produce for a one-track MIDI file. Most
 * SmfWriter tests append events, call finish() and compare the result with fileWithTrack(), which
 * wraps hand-written event bytes in a header, a track length and an End of Track. That shared
 * header is fixed at 480 ticks per quarter note, so a writer compared this way must be built with
 * 480.
 */
#include "midi/smf_writer.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using zelk::midi::appendVarLen;
using zelk::midi::SmfWriter;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Chunk length 6, then format 0, one track and the division 0x01E0 = 480, high byte first.
const Bytes kHeaderChunk = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};
// The first 0x00 is the event's own delta time, so closing a track takes four bytes, not three.
const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

/// The whole file that one track holding `events` (End of Track excluded) must give.
Bytes fileWithTrack(const Bytes& events) {
    // The chunk length counts the closing event too: no events give 4, and the 317 event bytes of
    // the last test give 321, stored as 00 00 01 41.
    const auto length = static_cast<std::uint32_t>(events.size() + kEndOfTrack.size());
    const Bytes trackHeader = {'M',
                               'T',
                               'r',
                               'k',
                               static_cast<std::uint8_t>(length >> 24),
                               static_cast<std::uint8_t>(length >> 16),
                               static_cast<std::uint8_t>(length >> 8),
                               static_cast<std::uint8_t>(length)};
    return concat({kHeaderChunk, trackHeader, events, kEndOfTrack});
}

// Seven bits go in each byte, high group first, with bit 7 set on all but the last: 480 = 3 · 128
// + 96 gives 83 60.
TEST(VarLen, BoundariesOfEachGroupCount) {
    const struct {
        std::uint32_t value;
        Bytes expected;
    } cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {136, {0x81, 0x08}},
        {480, {0x83, 0x60}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x81, 0x80, 0x00}},
        {2097151, {0xFF, 0xFF, 0x7F}},
        {2097152, {0x81, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        Bytes out = {0xAA}; // appends, never overwrites
        appendVarLen(out, c.value);
        EXPECT_EQ(out, concat({{0xAA}, c.expected})) << "value " << c.value;
    }
}

TEST(SmfWriter, EmptyTrackHoldsOnlyEndOfTrack) {
    SmfWriter smf(480);
    EXPECT_EQ(smf.finish(), fileWithTrack({}));
}

TEST(SmfWriter, DivisionGoesIntoTheHeader) {
    SmfWriter smf(96);
    const Bytes file = smf.finish();
    ASSERT_GE(file.size(), 14u);
    EXPECT_EQ(file[12], 0x00);
    EXPECT_EQ(file[13], 0x60);
}

// Tempo is three bytes of microseconds per quarter note: 1,000,000 is 0F 42 40. The delta of 200 =
// 128 + 72 becomes 81 48.
TEST(SmfWriter, TempoEvent) {
    SmfWriter smf(480);
    smf.appendTempo(0, 1'000'000);
    smf.appendTempo(200, 500'000);
    EXPECT_EQ(smf.finish(), fileWithTrack({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, //
                                           0x81, 0x48, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}));
}

TEST(SmfWriter, SysExCountsDataAndClosingByteAtVarLenBoundaries) {
    // Data sizes whose count (data + F7) lands on both sides of each variable-length boundary.
    const struct {
        std::size_t dataBytes;
        Bytes count;
    } cases[] = {
        {0, {0x01}},         {126, {0x7F}},         {127, {0x81, 0x00}},
        {135, {0x81, 0x08}}, {16382, {0xFF, 0x7F}}, {16383, {0x81, 0x80, 0x00}},
    };
    for (const auto& c : cases) {
        Bytes data(c.dataBytes);
        for (std::size_t i = 0; i < data.size(); ++i) {
            // SysEx data bytes must stay below 0x80, hence the mask.
            data[i] = static_cast<std::uint8_t>(i & 0x7F);
        }
        SmfWriter smf(480);
        smf.appendSysEx(1, data);
        const Bytes expected = fileWithTrack(concat({{0x01, 0xF0}, c.count, data, {0xF7}}));
        EXPECT_EQ(smf.finish(), expected) << "data bytes " << c.dataBytes;
    }
}

// Each event repeats its status byte even on an unchanged channel, and channels 1 to 16 become the
// low nibble 0 to F.
TEST(SmfWriter, ControlChangesWithoutRunningStatus) {
    SmfWriter smf(480);
    smf.appendControlChange(480, 1, 99, 11);
    smf.appendControlChange(0, 1, 98, 0);
    smf.appendControlChange(0, 1, 6, 5);
    smf.appendControlChange(0, 16, 38, 0);
    EXPECT_EQ(smf.finish(), fileWithTrack({0x83, 0x60, 0xB0, 0x63, 0x0B, //
                                           0x00, 0xB0, 0x62, 0x00,       //
                                           0x00, 0xB0, 0x06, 0x05,       //
                                           0x00, 0xBF, 0x26, 0x00}));
}

TEST(SmfWriter, EventsKeepTheirOrderAndTrackLengthCountsThemAll) {
    SmfWriter smf(480);
    smf.reserve(8); // too small on purpose: the track must still grow
    smf.appendTempo(0, 1'000'000);
    const Bytes data(300, 0x11);
    // With the closing F7 the count is 301 = 2 · 128 + 45, hence 82 2D below.
    smf.appendSysEx(1, data);
    smf.appendControlChange(480, 1, 7, 100);
    const Bytes expected = fileWithTrack(concat({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40},
                                                 {0x01, 0xF0, 0x82, 0x2D},
                                                 data,
                                                 {0xF7},
                                                 {0x83, 0x60, 0xB0, 0x07, 0x64}}));
    EXPECT_EQ(smf.finish(), expected);
}

} // namespace
