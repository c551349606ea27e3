/*
 * Drives a fixed-capacity table of sounds through appending, deleting, reinserting and reordering,
 * and checks the paths, frame counts and diagnostic text that result. Its rows form one run from
 * slot 0, so a deletion has to close the gap and clear the slot it frees. The later half feeds the
 * table with files on disk through offerFile and offerPath, which either append or return a
 * refusal that leaves the rows as they were. Many tests end in expectConsistent, which catches a
 * stale or half-cleared slot that the direct comparisons would miss.
 */
#include "bank_fixture.hpp"
#include "intake/offer.hpp"
#include "intake/slot_table.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using zelk::Refusal;
using zelk::SlotTable;

// Every invariant of the table: an unbroken run of occupied slots, empty slots fully empty.
void expectConsistent(const SlotTable& table) {
    // The count is bounded before the loop relies on it. A failed ASSERT returns from this helper
    // only, so the calling test carries on.
    const int n = table.file_total_number();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, zelk::FILE_NUM_MAX);
    for (int k = 0; k < zelk::FILE_NUM_MAX; ++k) {
        if (k < n) {
            EXPECT_FALSE(table.row(k).path.empty()) << k;
            // The seconds text marks an occupied slot as well as the path does; the frame count
            // cannot, because a sound of 0 frames is allowed and shows "0.00".
            EXPECT_FALSE(table.row(k).sec.empty()) << k;
        } else {
            EXPECT_TRUE(table.row(k).path.empty()) << k;
            EXPECT_TRUE(table.row(k).sec.empty()) << k;
            // A frame count left behind in a freed slot would show in neither text column, so it
            // is checked separately.
            EXPECT_EQ(table.file_sizes()[static_cast<std::size_t>(k)], 0) << k;
        }
    }
    // The limit is inclusive: a table holding exactly FRAME_NUM_MAX frames is valid.
    EXPECT_LE(table.file_total_size(), zelk::FRAME_NUM_MAX);
}

// Deletes slot k alone and returns the rows that changed.
std::optional<zelk::RowRange> deleteOne(SlotTable& table, int k, std::ostream& diag) {
    // deleteSlots reports through a callback, not a return value. The result stays nullopt when
    // the callback is handed nullopt, which is how an ignored slot is reported.
    std::optional<zelk::RowRange> changed;
    table.deleteSlots({k}, diag, [&](std::optional<zelk::RowRange> rows) { changed = rows; });
    return changed;
}

// Five sounds a … e with distinct lengths, in slots 0 … 4.
SlotTable fiveSounds() {
    // Slot k holds k + 1 seconds at 24,000 frames each, so c in slot 2 has "3.00" and 72,000
    // frames. The five add up to 360,000, the figure from which the totals expected after
    // deletions are worked out.
    SlotTable table;
    const char* names[] = {"/s/a.wav", "/s/b.wav", "/s/c.wav", "/s/d.wav", "/s/e.wav"};
    for (int k = 0; k < 5; ++k) {
        table.append(names[k], std::to_string(k + 1) + ".00", 24000 * (k + 1));
    }
    return table;
}

TEST(SlotTableIds, RowIdsAndNumbers) {
    EXPECT_EQ(SlotTable::rowId(0), "Item_00");
    EXPECT_EQ(SlotTable::rowId(31), "Item_31");
    EXPECT_EQ(SlotTable::numberText(7), "07");
}

TEST(SlotTable, StartsEmpty) {
    const SlotTable table;
    EXPECT_EQ(table.file_total_number(), 0);
    EXPECT_EQ(table.file_total_size(), 0);
    EXPECT_TRUE(table.paths().empty());
    // The line lists all 32 slots, empty ones included: one zero here and 31 from the loop.
    std::string zeros = "[0";
    for (int k = 1; k < 32; ++k) {
        zeros += ", 0";
    }
    EXPECT_EQ(table.fileSizesLine(), zeros + "]");
    expectConsistent(table);
}

TEST(SlotTable, AppendFillsTheNextSlotUntilFull) {
    SlotTable table;
    // 1080 / 24000 is 0.045 s, which rounds half up to "0.05".
    table.append("/x/a b.wav", "0.05", 1080);
    table.append("/x/empty.wav", "0.00", 0);
    EXPECT_EQ(table.file_total_number(), 2);
    EXPECT_EQ(table.row(0).path, "/x/a b.wav");
    EXPECT_EQ(table.row(0).sec, "0.05");
    EXPECT_EQ(table.row(1).sec, "0.00");
    EXPECT_EQ(table.file_total_size(), 1080);
    EXPECT_EQ(table.paths(), (std::vector<std::string>{"/x/a b.wav", "/x/empty.wav"}));
    // Thirty rows of zero frames fill the remaining slots while the total stays at 1080, so only
    // the slot count can stop the next append.
    for (int k = 2; k < 32; ++k) {
        table.append("/x/f.wav", "0.00", 0);
    }
    // Appending to a full table is a caller's mistake and throws; offerFile reports the same
    // condition as ErrMany instead.
    EXPECT_THROW(table.append("/x/g.wav", "0.00", 0), std::logic_error);
    EXPECT_EQ(table.file_total_number(), 32);
    expectConsistent(table);
}

TEST(SlotTableDelete, MiddleSlotMovesTheLaterOnesUpWithOneLineEach) {
    SlotTable table = fiveSounds();
    std::ostringstream diag;
    const auto changed = deleteOne(table, 2, diag);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->first, 2);
    // The range runs to the old last row, 4, because that row changed too: it is now empty.
    EXPECT_EQ(changed->last, 4);
    // Each move line gives the new row, the old row, the old number, the seconds and the path. The
    // closing total is 360,000 − 72,000 = 288,000.
    EXPECT_EQ(diag.str(), "Item_02 Item_03 03 4.00 /s/d.wav\n"
                          "Item_03 Item_04 04 5.00 /s/e.wav\n"
                          "file num = 4, totalsize=288000\n");
    EXPECT_EQ(table.paths(),
              (std::vector<std::string>{"/s/a.wav", "/s/b.wav", "/s/d.wav", "/s/e.wav"}));
    EXPECT_EQ(table.file_sizes()[2], 96000);
    EXPECT_EQ(table.file_sizes()[3], 120000);
    EXPECT_EQ(table.row(3).sec, "5.00");
    expectConsistent(table);
}

TEST(SlotTableDelete, LastOccupiedSlotMovesNothing) {
    SlotTable table = fiveSounds();
    std::ostringstream diag;
    const auto changed = deleteOne(table, 4, diag);
    ASSERT_TRUE(changed);
    // With nothing to move up, the range covers just the emptied row, and only the summary line is
    // written.
    EXPECT_EQ(changed->first, 4);
    EXPECT_EQ(changed->last, 4);
    EXPECT_EQ(diag.str(), "file num = 4, totalsize=240000\n");
    expectConsistent(table);
}

TEST(SlotTableDelete, TheOnlySlotEmptiesTheTable) {
    SlotTable table;
    table.append("/s/a.wav", "1.50", 36000);
    std::ostringstream diag;
    deleteOne(table, 0, diag);
    EXPECT_EQ(diag.str(), "file num = 0, totalsize=0\n");
    EXPECT_EQ(table.file_total_number(), 0);
    EXPECT_EQ(table.file_total_size(), 0);
    expectConsistent(table);
}

TEST(SlotTableDelete, EmptySlotsAndNumbersOutOfRangeAreIgnored) {
    // 5 is the first empty slot after five sounds, 31 the last slot of the table and −1 lies below
    // it. A deletion that removes nothing leaves out even the summary line.
    for (const int k : {5, 31, -1}) {
        SlotTable table = fiveSounds();
        std::ostringstream diag;
        EXPECT_FALSE(deleteOne(table, k, diag)) << k;
        EXPECT_EQ(diag.str(), "") << k;
        EXPECT_EQ(table.file_total_number(), 5) << k;
    }
    SlotTable empty;
    std::ostringstream diag;
    EXPECT_FALSE(deleteOne(empty, 0, diag));
    EXPECT_EQ(diag.str(), "");
}

TEST(SlotTableDelete, SelectedSlotsGoBottomUpAndKeepTheOthersInOrder) {
    SlotTable table = fiveSounds();
    std::ostringstream diag;
    std::vector<int> seen;
    // Given top-down, as a selection is read; the table itself deletes from the bottom.
    table.deleteSlots({1, 3}, diag, [&](std::optional<zelk::RowRange> changed) {
        // This must stop the lambda before changed is dereferenced; it does not end the test
        // itself.
        ASSERT_TRUE(changed);
        seen.push_back(changed->first);
    });
    // Bottom-up order keeps the remaining numbers valid. If slot 1 went first, d would move up to
    // slot 2 and the deletion of slot 3 would hit e instead.
    EXPECT_EQ(seen, (std::vector<int>{3, 1}));
    EXPECT_EQ(table.paths(), (std::vector<std::string>{"/s/a.wav", "/s/c.wav", "/s/e.wav"}));
    EXPECT_EQ(table.row(1).sec, "3.00");
    EXPECT_EQ(table.row(2).sec, "5.00");
    EXPECT_EQ(table.file_sizes()[0], 24000);
    EXPECT_EQ(table.file_sizes()[1], 72000);
    EXPECT_EQ(table.file_sizes()[2], 120000);
    // e appears twice because it moves once per deletion, from 4 to 3 and then from 3 to 2. The
    // totals fall by 96,000 for d and then by 48,000 for b.
    EXPECT_EQ(diag.str(), "Item_03 Item_04 04 5.00 /s/e.wav\n"
                          "file num = 4, totalsize=264000\n"
                          "Item_01 Item_02 02 3.00 /s/c.wav\n"
                          "Item_02 Item_03 03 5.00 /s/e.wav\n"
                          "file num = 3, totalsize=216000\n");
    expectConsistent(table);
}

TEST(SlotTableDelete, SelectionWithEmptySlotsRemovesOnlyOccupiedOnes) {
    SlotTable table = fiveSounds();
    std::ostringstream diag;
    int ignored = 0;
    // Slots 31, 6 and 5 are empty and account for the three ignored reports. The repeated 4 adds
    // no fourth, so a duplicate number is dropped before any deletion.
    table.deleteSlots({31, 0, 1, 2, 3, 4, 5, 6, 4}, diag,
                      [&](std::optional<zelk::RowRange> changed) { ignored += changed ? 0 : 1; });
    EXPECT_EQ(table.file_total_number(), 0);
    EXPECT_EQ(ignored, 3);
    expectConsistent(table);
}

// Each test gets a fresh fixture, but within one test diag collects the lines of every call.
class OfferFile : public ::testing::Test {
  protected:
    zelktest::TempDir dir;
    std::ostringstream diag;
};

TEST_F(OfferFile, AppendsAnAcceptedFileWithItsSecondsText) {
    const std::string path = dir.file("a b.wav");
    zelktest::writeSineWav(path, 1080);
    SlotTable table;
    EXPECT_EQ(zelk::offerFile(table, path, diag).refusal, Refusal::None);
    EXPECT_EQ(table.file_total_number(), 1);
    EXPECT_EQ(table.row(0).path, path);
    EXPECT_EQ(table.row(0).sec, "0.05");
    EXPECT_EQ(table.file_sizes()[0], 1080);
}

TEST_F(OfferFile, RefusesByNameWithoutADiagnosticLine) {
    SlotTable table;
    EXPECT_EQ(zelk::offerFile(table, dir.file("b.txt"), diag).refusal, Refusal::Err);
    EXPECT_EQ(diag.str(), "");
    EXPECT_EQ(table.file_total_number(), 0);
}

TEST_F(OfferFile, FullTableThenTotalLength) {
    const std::string path = dir.file("one.wav");
    zelktest::writeSineWav(path, 24000);
    SlotTable full;
    for (int k = 0; k < 32; ++k) {
        // Zero-frame rows keep the total at 0, so the refusal can come only from the number of
        // slots.
        full.append("/s/x.wav", "0.00", 0);
    }
    EXPECT_EQ(zelk::offerFile(full, path, diag).refusal, Refusal::ErrMany);
    // An unreadable file is refused by the check before the count is looked at.
    EXPECT_EQ(zelk::offerFile(full, dir.file("missing.wav"), diag).refusal, Refusal::Err);

    SlotTable nearlyFull;
    // Room for 23,999 frames is left and the file has 24,000, one too many. In the next case the
    // room matches exactly and the file is accepted.
    nearlyFull.append("/s/long.wav", "49.00", zelk::FRAME_NUM_MAX - 23999);
    EXPECT_EQ(zelk::offerFile(nearlyFull, path, diag).refusal, Refusal::ErrBig);
    EXPECT_EQ(nearlyFull.file_total_number(), 1);

    SlotTable exactlyFull;
    exactlyFull.append("/s/long.wav", "49.00", zelk::FRAME_NUM_MAX - 24000);
    EXPECT_EQ(zelk::offerFile(exactlyFull, path, diag).refusal, Refusal::None);
    EXPECT_EQ(exactlyFull.file_total_size(), zelk::FRAME_NUM_MAX);
}

} // namespace

namespace {

using zelk::orderMovingBefore;
using zelk::orderMovingByOne;

// Covers each position, including the last: with slot 4 deleted the count is 4, and inserting at
// an index equal to the count is allowed.
TEST(SlotTableUndo, InsertPutsADeletedSlotBackExactly) {
    const SlotTable original = fiveSounds();
    for (int k = 0; k < 5; ++k) {
        SlotTable table = original;
        // The slot is copied before the deletion, since the table's own entry is overwritten or
        // cleared by it.
        const SlotTable::Slot kept = table.slot(k);
        std::ostringstream diag;
        deleteOne(table, k, diag);
        table.insert(k, kept);
        EXPECT_EQ(table.paths(), original.paths()) << k;
        EXPECT_EQ(table.file_sizes(), original.file_sizes()) << k;
        expectConsistent(table);
    }
    SlotTable table = original;
    // Index 6 in a table of five would leave slot 5 as a gap, so it is rejected.
    EXPECT_THROW(table.insert(6, original.slot(0)), std::logic_error);
    table.removeLast(2);
    EXPECT_EQ(table.paths(), (std::vector<std::string>{"/s/a.wav", "/s/b.wav", "/s/c.wav"}));
    expectConsistent(table);
    // Asking for more rows than there are empties the table and does not throw.
    table.removeLast(99);
    EXPECT_EQ(table.file_total_number(), 0);
    expectConsistent(table);
}

TEST(SlotTableMove, OrdersForMovesByOneAndForDrops) {
    // An order lists old rows by new position: order[i] is the row that ends up at i. Moving row 2
    // up by one gives {0, 2, 1, 3, 4}, so new row 1 takes old row 2.
    const struct {
        int n;
        std::vector<int> chosen;
        int step;
        std::vector<int> order;
    } byOne[] = {
        {5, {2}, -1, {0, 2, 1, 3, 4}},
        {5, {2}, +1, {0, 1, 3, 2, 4}},
        {5, {0}, -1, {0, 1, 2, 3, 4}},       // at the top: stays
        {5, {4}, +1, {0, 1, 2, 3, 4}},       // at the bottom: stays
        {5, {0, 1, 3}, -1, {0, 1, 3, 2, 4}}, // a block at the top stays, the rest moves
        {5, {1, 2}, +1, {0, 3, 1, 2, 4}},    // a block moves as one
        {5, {3, 4}, +1, {0, 1, 2, 3, 4}},
        {5, {7, 31}, -1, {0, 1, 2, 3, 4}}, // empty slots are not moved
        {0, {0}, -1, {}},
    };
    for (const auto& c : byOne) {
        EXPECT_EQ(orderMovingByOne(c.n, c.chosen, c.step), c.order) << c.n << " " << c.step;
    }
    // The drop position counts rows as they stood before the move. For rows 1 and 3 dropped before
    // 2, the unchosen row above (0) comes first, then 1 and 3, then the unchosen rest, 2 and 4.
    const struct {
        int n;
        std::vector<int> chosen;
        int before;
        std::vector<int> order;
    } drops[] = {
        {5, {0}, 5, {1, 2, 3, 4, 0}},
        {5, {4}, 0, {4, 0, 1, 2, 3}},
        {5, {1, 3}, 0, {1, 3, 0, 2, 4}},
        {5, {1, 3}, 5, {0, 2, 4, 1, 3}},
        {5, {1, 3}, 2, {0, 1, 3, 2, 4}},
        {5, {2}, 2, {0, 1, 2, 3, 4}}, // onto itself
        {5, {2}, 3, {0, 1, 2, 3, 4}},
        {5, {2}, 31, {0, 1, 3, 4, 2}}, // below the last row: to the end
    };
    for (const auto& c : drops) {
        EXPECT_EQ(orderMovingBefore(c.n, c.chosen, c.before), c.order) << c.before;
    }
    EXPECT_TRUE(zelk::isIdentity({0, 1, 2}));
    EXPECT_FALSE(zelk::isIdentity({1, 0}));
}

TEST(SlotTableMove, ReorderMovesTheWholeSlotAndUndoesByItsInverse) {
    SlotTable table = fiveSounds();
    const std::vector<int> order = {0, 2, 1, 4, 3};
    const auto changed = table.reorder(order);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->first, 1);
    EXPECT_EQ(changed->last, 4);
    EXPECT_EQ(table.paths(), (std::vector<std::string>{"/s/a.wav", "/s/c.wav", "/s/b.wav",
                                                       "/s/e.wav", "/s/d.wav"}));
    EXPECT_EQ(table.row(1).sec, "3.00");
    EXPECT_EQ(table.file_sizes()[1], 72000);
    EXPECT_EQ(table.row(4).source.file, "/s/d.wav");
    // That holds because the order only swaps pairs. A rotation such as {1, 2, 0} would need {2,
    // 0, 1} to undo it.
    table.reorder(order); // this order is its own inverse
    EXPECT_EQ(table.paths(), fiveSounds().paths());
    // An order that changes nothing reports no changed rows.
    EXPECT_FALSE(table.reorder({0, 1, 2, 3, 4}));
    // An order must name each row exactly once. This one leaves out rows 3 and 4, and the next
    // repeats 0 and so would lose row 4.
    EXPECT_THROW(table.reorder({0, 1, 2}), std::invalid_argument);
    EXPECT_THROW(table.reorder({0, 0, 1, 2, 3}), std::invalid_argument);
    expectConsistent(table);
}

class OfferBank : public ::testing::Test {
  protected:
    zelktest::TempDir dir;
    std::ostringstream diag;
};

TEST_F(OfferBank, AppendsEverySoundWithItsCodesAndNumber) {
    const std::string bank = dir.file("old bank.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(300), zelktest::codeRun(1080, 5)});
    SlotTable table;
    // A row already in the table shifts the bank's sounds to slots 1 and 2, while their numbers
    // within the bank still start at 0.
    table.append("/s/a.wav", "1.00", 24000);
    const zelk::Offered offered = zelk::offerPath(table, bank, diag);
    EXPECT_EQ(offered.refusal, Refusal::None);
    ASSERT_EQ(table.file_total_number(), 3);
    EXPECT_EQ(table.row(1).path, bank + " #00");
    EXPECT_EQ(table.row(2).path, bank + " #01");
    EXPECT_EQ(table.row(2).sec, "0.05");
    EXPECT_EQ(table.file_sizes()[2], 1080);
    // Checked with ASSERT because codes is dereferenced below.
    ASSERT_TRUE(table.row(2).source.isBankSound());
    EXPECT_EQ(table.row(2).source.bankSound, 1);
    EXPECT_EQ(*table.row(2).source.codes, zelktest::codeRun(1080, 5));
    EXPECT_EQ(diag.str(), "");
    expectConsistent(table);
}

TEST_F(OfferBank, RefusedWholeWhenItsSoundsDoNotAllFit) {
    const std::string bank = dir.file("three.mid");
    // The bank needs three slots and 10 + 10 + 24,000 = 24,020 frames.
    zelktest::writeBank(bank,
                        {zelktest::codeRun(10), zelktest::codeRun(10), zelktest::codeRun(24000)});
    SlotTable nearlyFull;
    // Two slots remain for three sounds. The count staying at 30 shows that the two that would fit
    // are not appended either.
    for (int k = 0; k < 30; ++k) {
        nearlyFull.append("/s/x.wav", "0.00", 0);
    }
    const zelk::Offered many = zelk::offerPath(nearlyFull, bank, diag);
    EXPECT_EQ(many.refusal, Refusal::ErrMany);
    EXPECT_NE(many.reason.find(bank), std::string::npos);
    EXPECT_EQ(nearlyFull.file_total_number(), 30);

    SlotTable longOne;
    // One frame short of what the bank needs; the case after it leaves exactly 24,020.
    longOne.append("/s/long.wav", "49.00", zelk::FRAME_NUM_MAX - 24019);
    EXPECT_EQ(zelk::offerPath(longOne, bank, diag).refusal, Refusal::ErrBig);
    EXPECT_EQ(longOne.file_total_number(), 1);
    SlotTable exactly;
    exactly.append("/s/long.wav", "49.00", zelk::FRAME_NUM_MAX - 24020);
    EXPECT_EQ(zelk::offerPath(exactly, bank, diag).refusal, Refusal::None);
    EXPECT_EQ(exactly.file_total_size(), zelk::FRAME_NUM_MAX);
}

TEST_F(OfferBank, FilesThatAreNoBankAreUnsupported) {
    const std::string damaged = dir.file("damaged.mid");
    std::vector<std::uint8_t> bytes = zelktest::bankBytes({zelktest::codeRun(500)});
    // Half the bytes keep the start of a real bank but cut its data short.
    bytes.resize(bytes.size() / 2);
    zelktest::writeBytes(damaged, bytes);
    const std::string notBank = dir.file("song.MID");
    // A well-formed MIDI file whose one track holds nothing but its end-of-track event, so it has
    // no sounds to offer. The upper-case extension still counts as a bank name, as the diagnostic
    // line expected below shows.
    zelktest::writeBytes(notBank, {'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    1,
                                   0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0});
    const std::string text = dir.file("notes.txt");
    zelktest::writeBytes(text, {'h', 'i'});
    for (const std::string& path : {damaged, notBank, dir.file("missing.mid")}) {
        SlotTable table;
        std::ostringstream lines;
        const zelk::Offered offered = zelk::offerPath(table, path, lines);
        EXPECT_EQ(offered.refusal, Refusal::Err) << path;
        // rfind with position 0 matches only at the very start, so the reason must begin with the
        // path.
        EXPECT_EQ(offered.reason.rfind(path, 0), 0u) << offered.reason;
        // A .mid name is meant as a bank: why it is none is worth a diagnostic line.
        EXPECT_EQ(lines.str(), offered.reason + "\n");
        EXPECT_EQ(table.file_total_number(), 0);
    }
    // Any other name is refused as quietly as before banks could be reopened.
    SlotTable table;
    std::ostringstream lines;
    EXPECT_EQ(zelk::offerPath(table, text, lines).refusal, Refusal::Err);
    EXPECT_EQ(lines.str(), "");
}

} // namespace
