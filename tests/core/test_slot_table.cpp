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
    const int n = table.file_total_number();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, zelk::FILE_NUM_MAX);
    for (int k = 0; k < zelk::FILE_NUM_MAX; ++k) {
        if (k < n) {
            EXPECT_FALSE(table.row(k).path.empty()) << k;
            EXPECT_FALSE(table.row(k).sec.empty()) << k;
        } else {
            EXPECT_TRUE(table.row(k).path.empty()) << k;
            EXPECT_TRUE(table.row(k).sec.empty()) << k;
            EXPECT_EQ(table.file_sizes()[static_cast<std::size_t>(k)], 0) << k;
        }
    }
    EXPECT_LE(table.file_total_size(), zelk::FRAME_NUM_MAX);
}

// Five sounds a … e with distinct lengths, in slots 0 … 4.
SlotTable fiveSounds() {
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
    EXPECT_EQ(SlotTable::slotOfRowId("Item_07"), 7);
    EXPECT_EQ(SlotTable::slotOfRowId("Item_31"), 31);
    EXPECT_EQ(SlotTable::slotOfRowId("Item_"), std::nullopt);
    EXPECT_EQ(SlotTable::slotOfRowId("Row_07"), std::nullopt);
    EXPECT_EQ(SlotTable::slotOfRowId("Item_07x"), std::nullopt);
}

TEST(SlotTable, StartsEmpty) {
    const SlotTable table;
    EXPECT_EQ(table.file_total_number(), 0);
    EXPECT_EQ(table.file_total_size(), 0);
    EXPECT_TRUE(table.paths().empty());
    std::string zeros = "[0";
    for (int k = 1; k < 32; ++k) {
        zeros += ", 0";
    }
    EXPECT_EQ(table.fileSizesLine(), zeros + "]");
    expectConsistent(table);
}

TEST(SlotTable, AppendFillsTheNextSlotUntilFull) {
    SlotTable table;
    table.append("/x/a b.wav", "0.05", 1080);
    table.append("/x/empty.wav", "0.00", 0);
    EXPECT_EQ(table.file_total_number(), 2);
    EXPECT_EQ(table.row(0).path, "/x/a b.wav");
    EXPECT_EQ(table.row(0).sec, "0.05");
    EXPECT_EQ(table.row(1).sec, "0.00");
    EXPECT_EQ(table.file_total_size(), 1080);
    EXPECT_EQ(table.paths(), (std::vector<std::string>{"/x/a b.wav", "/x/empty.wav"}));
    for (int k = 2; k < 32; ++k) {
        table.append("/x/f.wav", "0.00", 0);
    }
    EXPECT_THROW(table.append("/x/g.wav", "0.00", 0), std::logic_error);
    EXPECT_EQ(table.file_total_number(), 32);
    expectConsistent(table);
}

TEST(SlotTableDelete, MiddleSlotMovesTheLaterOnesUpWithOneLineEach) {
    SlotTable table = fiveSounds();
    std::ostringstream diag;
    const auto changed = table.deleteItem("Item_02", diag);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->first, 2);
    EXPECT_EQ(changed->last, 4);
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
    const auto changed = table.deleteItem("Item_04", diag);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->first, 4);
    EXPECT_EQ(changed->last, 4);
    EXPECT_EQ(diag.str(), "file num = 4, totalsize=240000\n");
    expectConsistent(table);
}

TEST(SlotTableDelete, TheOnlySlotEmptiesTheTable) {
    SlotTable table;
    table.append("/s/a.wav", "1.50", 36000);
    std::ostringstream diag;
    table.deleteItem("Item_00", diag);
    EXPECT_EQ(diag.str(), "file num = 0, totalsize=0\n");
    EXPECT_EQ(table.file_total_number(), 0);
    EXPECT_EQ(table.file_total_size(), 0);
    expectConsistent(table);
}

TEST(SlotTableDelete, RowsOfEmptySlotsAndUnknownIdsAreIgnored) {
    for (const char* id : {"Item_05", "Item_31", "Item_xx", "Foo"}) {
        SlotTable table = fiveSounds();
        std::ostringstream diag;
        EXPECT_FALSE(table.deleteItem(id, diag)) << id;
        EXPECT_EQ(diag.str(), "") << id;
        EXPECT_EQ(table.file_total_number(), 5) << id;
    }
    SlotTable empty;
    std::ostringstream diag;
    EXPECT_FALSE(empty.deleteItem("Item_00", diag));
    EXPECT_EQ(diag.str(), "");
}

TEST(SlotTableDelete, SelectedSlotsGoBottomUpAndKeepTheOthersInOrder) {
    SlotTable table = fiveSounds();
    std::ostringstream diag;
    std::vector<int> seen;
    // Given top-down, as a selection is read; the table itself deletes from the bottom.
    table.deleteSlots({1, 3}, diag, [&](std::optional<zelk::RowRange> changed) {
        ASSERT_TRUE(changed);
        seen.push_back(changed->first);
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 1}));
    EXPECT_EQ(table.paths(), (std::vector<std::string>{"/s/a.wav", "/s/c.wav", "/s/e.wav"}));
    EXPECT_EQ(table.row(1).sec, "3.00");
    EXPECT_EQ(table.row(2).sec, "5.00");
    EXPECT_EQ(table.file_sizes()[0], 24000);
    EXPECT_EQ(table.file_sizes()[1], 72000);
    EXPECT_EQ(table.file_sizes()[2], 120000);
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
    table.deleteSlots({31, 0, 1, 2, 3, 4, 5, 6, 4}, diag,
                      [&](std::optional<zelk::RowRange> changed) { ignored += changed ? 0 : 1; });
    EXPECT_EQ(table.file_total_number(), 0);
    EXPECT_EQ(ignored, 3);
    expectConsistent(table);
}

class OfferFile : public ::testing::Test {
  protected:
    zelktest::TempDir dir;
    std::ostringstream diag;
};

TEST_F(OfferFile, AppendsAnAcceptedFileWithItsSecondsText) {
    const std::string path = dir.file("a b.wav");
    zelktest::writeSineWav(path, 1080);
    SlotTable table;
    EXPECT_EQ(zelk::offerFile(table, path, diag), Refusal::None);
    EXPECT_EQ(table.file_total_number(), 1);
    EXPECT_EQ(table.row(0).path, path);
    EXPECT_EQ(table.row(0).sec, "0.05");
    EXPECT_EQ(table.file_sizes()[0], 1080);
}

TEST_F(OfferFile, RefusesByNameWithoutADiagnosticLine) {
    SlotTable table;
    EXPECT_EQ(zelk::offerFile(table, dir.file("b.txt"), diag), Refusal::Err);
    EXPECT_EQ(diag.str(), "");
    EXPECT_EQ(table.file_total_number(), 0);
}

TEST_F(OfferFile, FullTableThenTotalLength) {
    const std::string path = dir.file("one.wav");
    zelktest::writeSineWav(path, 24000);
    SlotTable full;
    for (int k = 0; k < 32; ++k) {
        full.append("/s/x.wav", "0.00", 0);
    }
    EXPECT_EQ(zelk::offerFile(full, path, diag), Refusal::ErrMany);
    // An unreadable file is refused by the check before the count is looked at.
    EXPECT_EQ(zelk::offerFile(full, dir.file("missing.wav"), diag), Refusal::Err);

    SlotTable nearlyFull;
    nearlyFull.append("/s/long.wav", "49.00", zelk::FRAME_NUM_MAX - 23999);
    EXPECT_EQ(zelk::offerFile(nearlyFull, path, diag), Refusal::ErrBig);
    EXPECT_EQ(nearlyFull.file_total_number(), 1);

    SlotTable exactlyFull;
    exactlyFull.append("/s/long.wav", "49.00", zelk::FRAME_NUM_MAX - 24000);
    EXPECT_EQ(zelk::offerFile(exactlyFull, path, diag), Refusal::None);
    EXPECT_EQ(exactlyFull.file_total_size(), zelk::FRAME_NUM_MAX);
}

} // namespace
