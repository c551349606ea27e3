// The 32 sound slots behind the window's sound list, in plain C++ so that the rules can be
// tested and reused without a toolkit.
//
// Slots count from 0 and slot k holds sound number k of the exported file. The occupied slots
// always form an unbroken run 0 … n-1; every empty slot has empty cells and a frame count of 0.
// Frame counts are frames of the working format (24,000 Hz, one channel).
#pragma once

#include "intake/check_file.hpp"
#include "limits.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

/// Rows first … last (inclusive) whose cells changed.
struct RowRange {
    int first = 0;
    int last = 0;
};

class SlotTable {
  public:
    /// The texts a row shows besides its fixed number: the `col_sec` and `col_Filepath` cells.
    struct Row {
        std::string sec;
        std::string path;
    };

    /// "Item_07" for slot 7.
    static std::string rowId(int slot);
    /// "07" for slot 7: the row's `col_Number` cell, which never changes.
    static std::string numberText(int slot);
    /// The slot number after "Item_", or nothing when the id has no number there.
    static std::optional<int> slotOfRowId(std::string_view rowId);

    int file_total_number() const { return file_total_number_; }
    const std::array<std::int64_t, FILE_NUM_MAX>& file_sizes() const { return file_sizes_; }
    /// The total frame count of all occupied slots.
    std::int64_t file_total_size() const;
    const Row& row(int slot) const { return rows_.at(static_cast<std::size_t>(slot)); }
    /// The paths of the occupied slots, slot 0 first.
    std::vector<std::string> paths() const;

    /// "[0, 0, …, 0]": the 32 frame counts in slot order.
    std::string fileSizesLine() const;

    /// Fills slot n and raises n. The caller has made sure that a slot is free and that the
    /// total stays within FRAME_NUM_MAX (see offerFile); a full table throws std::logic_error.
    void append(std::string path, std::string sec, std::int64_t frames);

    /// Removes the slot of `rowId` and moves the later slots up one by one, writing a line
    /// per move and then "file num = %d, totalsize=%d". The row of an empty slot is ignored.
    /// Returns the rows whose cells changed.
    std::optional<RowRange> deleteItem(std::string_view rowId, std::ostream& diag);

    /// Removes the given slots (any order, duplicates and empty slots allowed) from the
    /// bottom-most up, so that every slot still waiting keeps the sound that was chosen.
    /// `afterEach` runs after every single deletion request with its changed rows, if any.
    void deleteSlots(std::vector<int> slotNumbers, std::ostream& diag,
                     const std::function<void(std::optional<RowRange>)>& afterEach = {});

  private:
    int file_total_number_ = 0;
    std::array<std::int64_t, FILE_NUM_MAX> file_sizes_{};
    std::array<Row, FILE_NUM_MAX> rows_{};
};

/// One dropped path through the intake's rules: the file check (its diagnostic lines go to
/// `diag`), then the number of files, then the total length. An admitted file is appended with
/// the path exactly as given and its seconds text.
Refusal offerFile(SlotTable& table, const std::string& path, std::ostream& diag);

} // namespace zelk
