// A slot's edits in the table: its frame count and seconds follow the edited length, the total
// stays within 50 s, and a bank's sound keeps only its trim.
#include "intake/slot_table.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace {

using zelk::FRAME_NUM_MAX;
using zelk::SlotTable;
using zelk::SoundSource;
using zelk::shaping::kSoundEnd;
using zelk::shaping::Level;
using zelk::shaping::SoundEdits;

SoundEdits trim(std::int64_t start, std::int64_t end) {
    SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    return edits;
}

// Slot 0 a 10 s file, slot 1 a 39.5 s file: 49.5 s in all, half a second left.
SlotTable twoFiles() {
    SlotTable table;
    table.append("a.wav", "10.00", 240'000);
    table.append("b.wav", "39.50", 948'000);
    return table;
}

TEST(SlotTableEdits, CountAndShowTheEditedLength) {
    struct Case {
        const char* what;
        SoundEdits edits;
        std::int64_t frames;
        const char* sec;
    };
    SoundEdits fadesAndLevel;
    fadesAndLevel.fadeInMs = 100;
    fadesAndLevel.fadeOutMs = 250;
    fadesAndLevel.level = Level::Normalize;
    fadesAndLevel.levelDb = -1.0;
    fadesAndLevel.isRemoveDc = true;
    const Case cases[] = {
        {"no edit", SoundEdits{}, 240'000, "10.00"},
        {"trim in the middle", trim(24'000, 36'120), 12'120, "0.51"},
        {"end past the sound", trim(240, 999'999), 239'760, "9.99"},
        {"start only", trim(240'000 - 240, kSoundEnd), 240, "0.01"},
        {"edits that keep the length", fadesAndLevel, 240'000, "10.00"},
    };
    for (const Case& c : cases) {
        SlotTable table = twoFiles();
        ASSERT_TRUE(table.setEdits(0, c.edits)) << c.what;
        EXPECT_EQ(table.file_sizes()[0], c.frames) << c.what;
        EXPECT_EQ(table.row(0).sec, c.sec) << c.what;
        EXPECT_EQ(table.row(0).source.edits, c.edits) << c.what;
        EXPECT_EQ(table.row(0).uneditedFrames, 240'000) << c.what;
        EXPECT_EQ(table.file_total_size(), c.frames + 948'000) << c.what;
        EXPECT_EQ(table.sources()[0].edits, c.edits) << c.what;
        EXPECT_EQ(table.file_sizes()[1], 948'000) << c.what;
    }
}

TEST(SlotTableEdits, AWidenedTrimPastFiftySecondsIsRefusedAndChangesNothing) {
    // A 60 s file that is in the list trimmed to 40 s, beside a 10 s one: 50 s exactly.
    SlotTable table;
    table.append("a.wav", "10.00", 240'000);
    SoundSource trimmed = SoundSource::wav("b.wav");
    trimmed.edits = trim(0, 960'000);
    table.append(trimmed, "40.00", 1'440'000);
    ASSERT_EQ(table.file_total_size(), FRAME_NUM_MAX);
    ASSERT_EQ(table.file_sizes()[1], 960'000);

    const SlotTable kept = table;
    for (const SoundEdits& wider : {trim(0, 960'001), trim(0, kSoundEnd), SoundEdits{}}) {
        EXPECT_FALSE(table.fitsWith(1, wider));
        EXPECT_FALSE(table.setEdits(1, wider));
        EXPECT_EQ(table.fileSizesLine(), kept.fileSizesLine());
        EXPECT_EQ(table.row(1).sec, kept.row(1).sec);
        EXPECT_EQ(table.row(1).source, kept.row(1).source);
    }
    // An edit that keeps the length fits at the limit; shortening another slot makes room.
    SoundEdits faded = trimmed.edits;
    faded.fadeOutMs = 20;
    EXPECT_TRUE(table.setEdits(1, faded));
    ASSERT_TRUE(table.setEdits(0, trim(0, 1)));
    EXPECT_FALSE(table.fitsWith(1, trim(0, 960'000 + 240'000)));
    EXPECT_TRUE(table.setEdits(1, trim(0, 960'000 + 239'999)));
    EXPECT_EQ(table.file_total_size(), FRAME_NUM_MAX);
}

TEST(SlotTableEdits, ABankSoundTakesOnlyItsTrim) {
    SlotTable table;
    table.append(SoundSource::fromBank("bank.mid", 3, std::vector<std::uint8_t>(2400, 64)), "0.10",
                 2400);
    SoundEdits edits = trim(240, 1200);
    edits.fadeInMs = 10;
    edits.isRemoveDc = true;
    edits.level = Level::Gain;
    edits.levelDb = 6;
    ASSERT_TRUE(table.setEdits(0, edits));
    EXPECT_EQ(table.row(0).source.edits, trim(240, 1200));
    EXPECT_EQ(table.file_sizes()[0], 960);
    EXPECT_EQ(table.row(0).sec, "0.04");
}

TEST(SlotTableEdits, EditsTravelWithTheSlotAndAnEmptySlotHasNone) {
    SlotTable table = twoFiles();
    ASSERT_TRUE(table.setEdits(0, trim(0, 24'000)));
    table.reorder({1, 0});
    EXPECT_EQ(table.file_sizes()[1], 24'000);
    EXPECT_EQ(table.row(1).sec, "1.00");
    const SlotTable::Slot moved = table.slot(1);
    std::ostringstream diag;
    table.deleteSlots({1}, diag);
    table.insert(0, moved);
    EXPECT_EQ(table.file_sizes()[0], 24'000);
    EXPECT_EQ(table.row(0).uneditedFrames, 240'000);
    // Widening it again after it came back uses the length it had before its edits.
    ASSERT_TRUE(table.setEdits(0, SoundEdits{}));
    EXPECT_EQ(table.file_sizes()[0], 240'000);
    EXPECT_THROW(table.setEdits(2, SoundEdits{}), std::out_of_range);
    EXPECT_THROW(table.setEdits(-1, SoundEdits{}), std::out_of_range);
}

} // namespace
