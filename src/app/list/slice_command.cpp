#include "list/slice_command.hpp"

#include "core/intake/seconds_text.hpp"
#include "core/shaping/apply_edits.hpp"

#include <sstream>

namespace zelk::app {

std::vector<SlotTable::Slot> slicedSlots(const SlotTable& table, int slot,
                                         const std::vector<shaping::SoundEdits>& slices) {
    std::vector<SlotTable::Slot> made;
    const SlotTable::Slot whole = table.slot(slot);
    for (const shaping::SoundEdits& edits : slices) {
        SlotTable::Slot one = whole;
        one.row.source.edits = edits;
        one.frames = shaping::editedFrameCount(whole.row.uneditedFrames, edits);
        one.row.sec = secondsText(one.frames);
        made.push_back(std::move(one));
    }
    return made;
}

SliceSlotCommand::SliceSlotCommand(SlotTableModel* model, int slot,
                                   std::vector<SlotTable::Slot> slices, const QString& text)
    : QUndoCommand(text), model_(model), slot_(slot), original_(model->table().slot(slot)),
      slices_(std::move(slices)) {}

void SliceSlotCommand::redo() {
    // The slot shrinks to its first slice before the others join, so the total never passes
    // what it was.
    model_->replaceSlot(slot_, slices_.front());
    std::vector<SlotTableModel::PlacedSlot> after;
    for (std::size_t k = 1; k < slices_.size(); ++k) {
        after.emplace_back(slot_ + static_cast<int>(k), slices_[k]);
    }
    model_->insertSlots(after);
}

void SliceSlotCommand::undo() {
    std::vector<int> added;
    for (std::size_t k = 1; k < slices_.size(); ++k) {
        added.push_back(slot_ + static_cast<int>(k));
    }
    // The table's lines about a deletion belong to the user's deletions, not to an undo.
    std::ostringstream unsaid;
    model_->deleteSlots(added, unsaid);
    model_->replaceSlot(slot_, original_);
}

} // namespace zelk::app
