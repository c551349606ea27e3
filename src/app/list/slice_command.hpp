// One slot replaced by its slices, in place, as one undo step: the slot keeps the first slice
// and the others take the slots after it, the later sounds moving down. Each slice is the
// slot's own sound with its own trim, so undo puts back the one slot exactly as it was.
#pragma once

#include "core/shaping/sound_edits.hpp"
#include "list/slot_table_model.hpp"

#include <QUndoCommand>
#include <vector>

namespace zelk::app {

/// The slots the slices of `table`'s slot `slot` become, one per edits of `slices` (each the
/// slot's sound with those edits), with their lengths and seconds.
std::vector<SlotTable::Slot> slicedSlots(const SlotTable& table, int slot,
                                         const std::vector<shaping::SoundEdits>& slices);

class SliceSlotCommand : public QUndoCommand {
  public:
    /// `slices` as slicedSlots made them, two or more; the list must have room for them.
    SliceSlotCommand(SlotTableModel* model, int slot, std::vector<SlotTable::Slot> slices,
                     const QString& text);
    void redo() override;
    void undo() override;

  private:
    SlotTableModel* model_;
    int slot_;
    SlotTable::Slot original_;
    std::vector<SlotTable::Slot> slices_;
};

} // namespace zelk::app
