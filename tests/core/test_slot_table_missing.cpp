// A slot without its sound (missing, or found without room): it keeps its place, source and
// edits through every change a row goes through, counts 0 frames, is reported, and takes its
// sound when found again only while the total stays within 50 s.
#include "intake/slot_table.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace {

using zelk::ErrorKind;
using zelk::FRAME_NUM_MAX;
using zelk::SlotTable;
using zelk::SoundSource;
using zelk::shaping::SoundEdits;

const SlotTable::Absence kGone = SlotTable::Absence::missing(
    "b.wav: System error : No such file or directory.", ErrorKind::NotFound);
const std::string kNoRoomReason = "b.wav: would take the total past 50 seconds";
const SlotTable::Absence kNoRoom = SlotTable::Absence::noRoom(kNoRoomReason);

SoundEdits trim(std::int64_t start, std::int64_t end) {
    SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    return edits;
}

SoundSource trimmedWav(const char* path) {
    SoundSource source = SoundSource::wav(path);
    source.edits = trim(1'000, 9'000);
    return source;
}

SoundSource bankSound(const char* bank, int number) {
    SoundSource source;
    source.file = bank;
    source.bankSound = number;
    source.edits = trim(0, 100);
    return source;
}

// a.wav 1 s, b.wav missing (trimmed), bank #03 missing, c.wav 2 s.
SlotTable mixed() {
    SlotTable table;
    table.append("a.wav", "1.000", 24'000);
    table.appendSoundless(trimmedWav("b.wav"), kGone);
    table.appendSoundless(bankSound("old.mid", 3), kGone);
    table.append("c.wav", "2.000", 48'000);
    return table;
}

std::vector<std::string> shown(const SlotTable& table) {
    std::vector<std::string> rows;
    for (int k = 0; k < table.file_total_number(); ++k) {
        rows.push_back(table.row(k).sec + "|" + table.row(k).path +
                       (table.row(k).isMissing() ? "|missing" : ""));
    }
    return rows;
}

TEST(SlotTableMissing, KeepsItsPlaceAndSourceCountsNothingAndIsReported) {
    const SlotTable table = mixed();
    EXPECT_EQ(shown(table), (std::vector<std::string>{"1.000|a.wav", "-|b.wav|missing",
                                                      "-|old.mid #03|missing", "2.000|c.wav"}));
    EXPECT_EQ(table.file_total_number(), 4);
    EXPECT_EQ(table.file_total_size(), 72'000);
    EXPECT_EQ(table.file_sizes()[1], 0);
    EXPECT_EQ(table.missingCount(), 2);
    EXPECT_EQ(table.soundlessCount(), 2);
    EXPECT_EQ(table.soundlessSlots(), (std::vector<int>{1, 2}));
    // Never left out of the export's list: slot numbers stay true, and a caller asking
    // missingCount() knows a bank cannot be made.
    const std::vector<SoundSource> sources = table.sources();
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[1], trimmedWav("b.wav"));
    EXPECT_EQ(sources[2].bankSound, 3);
    EXPECT_EQ(sources[2].edits, trim(0, 100));
    EXPECT_EQ(table.row(1).absence, kGone);
}

TEST(SlotTableMissing, MovesDeletesAndComesBackLikeAnyRow) {
    SlotTable table = mixed();
    const SlotTable before = table;

    table.reorder({3, 1, 0, 2});
    EXPECT_EQ(shown(table), (std::vector<std::string>{"2.000|c.wav", "-|b.wav|missing",
                                                      "1.000|a.wav", "-|old.mid #03|missing"}));
    EXPECT_EQ(table.soundlessSlots(), (std::vector<int>{1, 3}));
    table.reorder({2, 1, 3, 0});
    EXPECT_EQ(shown(table), shown(before));

    // Deleted and put back as an undo step does, with its reason and source.
    const SlotTable::Slot taken = table.slot(1);
    std::ostringstream diag;
    table.deleteSlots({1}, diag);
    EXPECT_EQ(table.missingCount(), 1);
    EXPECT_EQ(table.file_total_size(), 72'000);
    table.insert(1, taken);
    EXPECT_EQ(shown(table), shown(before));
    EXPECT_EQ(table.row(1).absence, kGone);
    EXPECT_EQ(table.row(1).source, before.row(1).source);

    table.deleteSlots({1, 2}, diag);
    EXPECT_EQ(table.missingCount(), 0);
    EXPECT_EQ(shown(table), (std::vector<std::string>{"1.000|a.wav", "2.000|c.wav"}));
}

TEST(SlotTableMissing, TakesNoEditsItsLengthBeingUnknown) {
    SlotTable table = mixed();
    EXPECT_FALSE(table.setEdits(1, trim(0, 10)));
    EXPECT_EQ(table.row(1).source.edits, trim(1'000, 9'000));
    EXPECT_EQ(table.row(1).sec, "-");
}

TEST(SlotTableMissing, FoundAgainTakesItsSoundWithItsOwnEditsWhileTheTotalFits) {
    SlotTable table = mixed();
    // The file back, 10 s long: its trim keeps 8,000 frames.
    EXPECT_TRUE(table.recover(1, SoundSource::wav("b.wav"), 240'000, kNoRoomReason));
    EXPECT_FALSE(table.row(1).isMissing());
    EXPECT_EQ(table.row(1).source, trimmedWav("b.wav"));
    EXPECT_EQ(table.row(1).uneditedFrames, 240'000);
    EXPECT_EQ(table.file_sizes()[1], 8'000);
    EXPECT_EQ(table.row(1).sec, "0.33");
    EXPECT_EQ(table.file_total_size(), 80'000);
    EXPECT_EQ(table.soundlessSlots(), (std::vector<int>{2}));
    EXPECT_THROW(table.recover(1, SoundSource::wav("b.wav"), 1, kNoRoomReason), std::logic_error);

    // Within the total it comes back with its trim and shows its number.
    EXPECT_TRUE(
        table.recover(2, SoundSource::fromBank("old.mid", 3, std::vector<std::uint8_t>(500, 64)),
                      500, kNoRoomReason));
    EXPECT_EQ(table.row(2).path, "old.mid #03");
    EXPECT_EQ(table.file_sizes()[2], 100);
    EXPECT_EQ(table.missingCount(), 0);
}

TEST(SlotTableMissing, FoundAgainLongerThanWhatIsLeftStaysWithoutItForWantOfRoom) {
    SlotTable table;
    table.append("long.wav", "49.00", FRAME_NUM_MAX - 24'000);
    table.appendSoundless(SoundSource::wav("b.wav"), kGone);
    EXPECT_FALSE(table.recover(1, SoundSource::wav("b.wav"), 24'001, kNoRoomReason));
    EXPECT_EQ(table.row(1).absence, kNoRoom);
    EXPECT_TRUE(table.row(1).lacksRoom());
    EXPECT_FALSE(table.row(1).isMissing());
    // Still without its sound: no bank, and looked for again; but not missing.
    EXPECT_EQ(table.soundlessSlots(), (std::vector<int>{1}));
    EXPECT_EQ(table.missingCount(), 0);
    EXPECT_EQ(table.row(1).sec, "-");
    EXPECT_EQ(table.file_total_size(), FRAME_NUM_MAX - 24'000);
    EXPECT_TRUE(table.recover(1, SoundSource::wav("b.wav"), 24'000, kNoRoomReason));
    EXPECT_EQ(table.file_total_size(), FRAME_NUM_MAX);
}

TEST(SlotTableMissing, ANewReasonOnlyForASlotWithoutItsSound) {
    SlotTable table = mixed();
    table.setAbsence(2, kNoRoom);
    EXPECT_EQ(table.row(2).absence, kNoRoom);
    EXPECT_THROW(table.setAbsence(0, kGone), std::logic_error);
}

TEST(SlotTableMissing, ARefusalsKindTellsTheCauseAndItsName) {
    using Absence = SlotTable::Absence;
    const struct {
        zelk::ErrorKind kind;
        Absence::Cause cause;
        const char* name;
    } cases[] = {
        {zelk::ErrorKind::NotFound, Absence::Cause::Missing, "missing"},
        {zelk::ErrorKind::Damaged, Absence::Cause::Missing, "missing"},
        {zelk::ErrorKind::BankSoundChanged, Absence::Cause::Changed, "changed"},
        {zelk::ErrorKind::TooLong, Absence::Cause::NoRoom, "no_room"},
        {zelk::ErrorKind::TrimPastEnd, Absence::Cause::PastEnd, "past_end"},
    };
    SlotTable table;
    for (const auto& c : cases) {
        const Absence why = Absence::refused("/x.wav: why", c.kind);
        EXPECT_EQ(why.cause, c.cause) << c.name;
        EXPECT_EQ(why.kind, c.kind) << c.name;
        EXPECT_STREQ(zelk::causeName(why.cause), c.name);
        table.appendSoundless(zelk::SoundSource::wav("/x.wav"), why);
    }
    // Only missing files count as missing; each cause is counted on its own.
    EXPECT_EQ(table.missingCount(), 2);
    EXPECT_EQ(table.soundlessCount(Absence::Cause::PastEnd), 1);
    EXPECT_EQ(table.soundlessCount(), 5);
}

} // namespace
