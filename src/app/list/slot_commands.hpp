// The changes a user makes to the sound list, one undo step each: QUndoStack calls redo() to
// apply a step (also the first time) and undo() to revert it exactly.
#pragma once

#include "list/slot_table_model.hpp"

#include <QUndoCommand>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace zelk::app {

/// Where a step wants the list's selection afterwards: the rows to select (none clears it).
using SelectRows = std::function<void(const std::vector<int>& rows)>;

/// Sounds appended after the last occupied slot: a drop, an opened file, a reopened bank; or
/// put in front of slot `at` (a take recorded onto the chosen slot), the later ones moving down.
class AddSlotsCommand : public QUndoCommand {
  public:
    AddSlotsCommand(SlotTableModel* model, std::vector<SlotTable::Slot> added, SelectRows select,
                    int at = -1);
    void redo() override;
    void undo() override;

  private:
    /// The order that takes the appended sounds to `at_`; identity when they stay last.
    std::vector<int> placing() const;

    SlotTableModel* model_;
    std::vector<SlotTable::Slot> added_;
    SelectRows select_;
    int at_;
};

/// Chosen slots removed, the later ones moving up ("削除" and "全て削除"). Every redo writes
/// the deletion's diagnostic lines, as the first time did.
class DeleteSlotsCommand : public QUndoCommand {
  public:
    DeleteSlotsCommand(SlotTableModel* model, std::vector<int> slotNumbers, std::ostream& diag,
                       SelectRows select, const QString& text);
    void redo() override;
    void undo() override;

  private:
    SlotTableModel* model_;
    std::vector<int> slotNumbers_;
    std::ostream& diag_;
    SelectRows select_;
    std::vector<SlotTableModel::PlacedSlot> taken_;
};

/// The occupied slots in a new order (SlotTable::reorder); the moved sounds stay selected.
class MoveSlotsCommand : public QUndoCommand {
  public:
    MoveSlotsCommand(SlotTableModel* model, std::vector<int> order, std::vector<int> moved,
                     SelectRows select);
    void redo() override;
    void undo() override;

  private:
    std::vector<int> positionsAfter() const;

    SlotTableModel* model_;
    std::vector<int> order_;
    std::vector<int> inverse_;
    std::vector<int> moved_;
    SelectRows select_;
};

/// New edits of one slot's sound. Changes of the same slot's same edit in a row (a field's
/// arrows held, a value typed digit by digit, a handle dragged) join into one step, named
/// `text`, while they belong to the same `gesture`: a new drag is a step of its own. With a
/// `parent`, it is one part of that step (several slots edited at once).
class EditSlotCommand : public QUndoCommand {
  public:
    EditSlotCommand(SlotTableModel* model, int slot, shaping::SoundEdits before,
                    shaping::SoundEdits after, const QString& text, QUndoCommand* parent = nullptr,
                    std::uint64_t gesture = 0);
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

  private:
    /// Both directions went back to a state that fitted when it was left; a refusal now means
    /// the table is not what the stack thinks it is.
    void put(const shaping::SoundEdits& edits);

    SlotTableModel* model_;
    int slot_;
    shaping::SoundEdits before_;
    shaping::SoundEdits after_;
    std::uint64_t gesture_ = 0;
};

/// Slots given other contents in place, one step for all of them: missing sounds found again,
/// or bank sounds pointed at the bank an export has just rewritten. Each slot is put exactly as
/// it was before or after, so undo and redo can never meet a list they do not fit.
class PutSlotsCommand : public QUndoCommand {
  public:
    struct Change {
        int slot = 0;
        SlotTable::Slot before;
        SlotTable::Slot after;
    };
    PutSlotsCommand(SlotTableModel* model, std::vector<Change> changes, const QString& text);
    void redo() override;
    void undo() override;

  private:
    SlotTableModel* model_;
    std::vector<Change> changes_;
};

} // namespace zelk::app
