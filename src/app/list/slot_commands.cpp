/*
 * Undo steps for the sound list, each holding what it needs to change the slot table model
 * forwards and back. Adding, deleting and moving also report through a callback which rows to
 * select afterwards; editing and replacing leave the selection alone. Steps address slots by
 * number, so each one relies on the table being in the state its previous redo or undo left.
 * Orders passed to the model map a new position to the old row that lands there, and undoing a
 * move means applying the inverse order.
 */
#include "list/slot_commands.hpp"

#include "window_texts.hpp"

#include <algorithm>
#include <stdexcept>

namespace zelk::app {

AddSlotsCommand::AddSlotsCommand(SlotTableModel* model, std::vector<SlotTable::Slot> added,
                                 SelectRows select, int at)
    : QUndoCommand(texts::translated(texts::kStepAdd)), model_(model), added_(std::move(added)),
      select_(std::move(select)), at_(at) {}

// Counts from the end of the table, so the added sounds must still be its last rows or already
// placed: redo calls it after appending, undo before removing. With 5 sounds, 2 added and `at_` 1,
// n is 7 and first is 5, so rows 5 and 6 go before row 1.
std::vector<int> AddSlotsCommand::placing() const {
    const int n = model_->table().file_total_number();
    const int first = n - static_cast<int>(added_.size());
    // Covers the default -1 as well as a place at or past the old end: nothing is moved and the
    // order stays the identity.
    if (at_ < 0 || at_ >= first) {
        return orderMovingBefore(n, {}, n);
    }
    std::vector<int> appended;
    for (int k = first; k < n; ++k) {
        appended.push_back(k);
    }
    return orderMovingBefore(n, appended, at_);
}

void AddSlotsCommand::redo() {
    model_->appendSlots(added_);
    if (const std::vector<int> order = placing(); !isIdentity(order)) {
        model_->reorder(order);
    }
}

void AddSlotsCommand::undo() {
    // The reordering is taken back first, because removeLast can only take the added sounds while
    // they stand at the end.
    if (const std::vector<int> order = placing(); !isIdentity(order)) {
        std::vector<int> inverse(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            // Order 0 3 1 2 gives inverse 0 2 3 1: the row that came from 3 to 1 goes back to 3.
            inverse[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
        }
        model_->reorder(inverse);
    }
    model_->removeLast(static_cast<int>(added_.size()));
    // Rows chosen among the added ones would now be empty rows that "削除" still acts on.
    select_({});
}

DeleteSlotsCommand::DeleteSlotsCommand(SlotTableModel* model, std::vector<int> slotNumbers,
                                       std::ostream& diag, SelectRows select, const QString& text)
    : QUndoCommand(text), model_(model), slotNumbers_(std::move(slotNumbers)), diag_(diag),
      select_(std::move(select)) {}

void DeleteSlotsCommand::redo() {
    // Kept afresh on each redo, since undo puts back exactly these slots in these places.
    taken_ = model_->deleteSlots(slotNumbers_, diag_);
    select_({});
}

void DeleteSlotsCommand::undo() {
    model_->insertSlots(taken_);
    std::vector<int> rows;
    for (const auto& placed : taken_) {
        rows.push_back(placed.first);
    }
    select_(rows);
}

// `inverse_` is sized from `order_`, which works because `order_` is declared earlier in the class
// and so is filled first.
MoveSlotsCommand::MoveSlotsCommand(SlotTableModel* model, std::vector<int> order,
                                   std::vector<int> moved, SelectRows select)
    : QUndoCommand(texts::translated(texts::kStepMove)), model_(model), order_(std::move(order)),
      inverse_(order_.size()), moved_(std::move(moved)), select_(std::move(select)) {
    for (std::size_t k = 0; k < order_.size(); ++k) {
        inverse_[static_cast<std::size_t>(order_[k])] = static_cast<int>(k);
    }
}

// With order 0 3 1 2 and row 3 moved, `inverse_[3]` is 1, so row 1 is selected.
std::vector<int> MoveSlotsCommand::positionsAfter() const {
    std::vector<int> rows;
    for (const int from : moved_) {
        rows.push_back(inverse_[static_cast<std::size_t>(from)]);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MoveSlotsCommand::redo() {
    model_->reorder(order_);
    select_(positionsAfter());
}

void MoveSlotsCommand::undo() {
    model_->reorder(inverse_);
    select_(moved_);
}

EditSlotCommand::EditSlotCommand(SlotTableModel* model, int slot, shaping::SoundEdits before,
                                 shaping::SoundEdits after, const QString& text,
                                 QUndoCommand* parent, std::uint64_t gesture)
    : QUndoCommand(text, parent), model_(model), slot_(slot), before_(before), after_(after),
      gesture_(gesture) {}

void EditSlotCommand::redo() {
    put(after_);
}

void EditSlotCommand::undo() {
    put(before_);
}

// QUndoStack tries mergeWith only on commands whose ids are equal and not -1.
int EditSlotCommand::id() const {
    return 1;
}

bool EditSlotCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const EditSlotCommand*>(other);
    if (next == nullptr || next->model_ != model_ || next->slot_ != slot_ ||
        next->text() != text() || next->gesture_ != gesture_) {
        return false;
    }
    // `before_` stays that of the first change, so edits going A to B and then B to C undo in one
    // step from C to A.
    after_ = next->after_;
    // A value taken back to where it was leaves nothing to undo.
    setObsolete(after_ == before_);
    return true;
}

void EditSlotCommand::put(const shaping::SoundEdits& edits) {
    if (!model_->setEdits(slot_, edits)) {
        throw std::logic_error("the slot's edits no longer fit in the list");
    }
}

PutSlotsCommand::PutSlotsCommand(SlotTableModel* model, std::vector<Change> changes,
                                 const QString& text)
    : QUndoCommand(text), model_(model), changes_(std::move(changes)) {}

void PutSlotsCommand::redo() {
    for (const Change& change : changes_) {
        model_->replaceSlot(change.slot, change.after);
    }
}

// Backwards, so that a slot listed twice ends with the contents it had before its first change.
void PutSlotsCommand::undo() {
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        model_->replaceSlot(it->slot, it->before);
    }
}

} // namespace zelk::app
