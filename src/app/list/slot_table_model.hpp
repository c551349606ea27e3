#pragma once

#include "core/intake/slot_table.hpp"

#include <QAbstractTableModel>
#include <QColor>
#include <ostream>
#include <utility>
#include <vector>

namespace zelk::app {

/// The sound list's rows over the slot table: 32 fixed rows, three columns (`col_Number`,
/// `col_sec`, `col_Filepath`); the number of a slot with edits carries a mark and a tooltip
/// naming them; a missing slot is drawn in the missing colour with the reason as every cell's
/// tooltip. Every cell is read from the table itself, so the list can never
/// show anything the table does not hold; every change goes through here, so that the view
/// hears of every changed cell and the window of every change (slotsChanged).
class SlotTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { col_Number = 0, col_sec = 1, col_Filepath = 2, ColumnCount = 3 };
    /// Data role of every cell that gives its row's id, "Item_00" … "Item_31".
    static constexpr int RowIdRole = Qt::UserRole;

    /// A slot and the place it held: what a deletion takes away and its undo puts back.
    using PlacedSlot = std::pair<int, SlotTable::Slot>;

    explicit SlotTableModel(QObject* parent = nullptr);

    const SlotTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

    // The changes, each one the whole of one undo step's work.
    void appendSlots(const std::vector<SlotTable::Slot>& added);
    void removeLast(int count);
    /// Deletes the given slots as the Delete key does (diagnostic lines to `diag`) and returns
    /// what it took away, top-most first.
    std::vector<PlacedSlot> deleteSlots(const std::vector<int>& slotNumbers, std::ostream& diag);
    /// Puts deleted slots back, given top-most first.
    void insertSlots(const std::vector<PlacedSlot>& added);
    void reorder(const std::vector<int>& order);
    /// Gives `slot` new edits (SlotTable::setEdits); false, changing nothing, when the total
    /// would pass the limit.
    bool setEdits(int slot, const shaping::SoundEdits& edits);
    /// The soundless `slot`'s sound found (SlotTable::recover): false when it stays without
    /// it for want of room.
    bool recover(int slot, SoundSource source, std::int64_t uneditedFrames,
                 std::string noRoomReason);
    /// The soundless `slot` is without its sound for a new reason.
    void setAbsence(int slot, SlotTable::Absence why);
    /// Puts `slot` exactly as `to` (SlotTable::replaceSlot).
    void replaceSlot(int slot, const SlotTable::Slot& to);
    /// The text colour of a missing slot: a red, apart from the orange of a clipping one.
    static QColor missingColour() { return QColor(0xff, 0x4d, 0x4d); }

    /// Puts back a table kept from before a change that failed half-way.
    void restore(const SlotTable& table);

  signals:
    /// Rows first … last changed; the counters and the look of the list follow.
    void slotsChanged(int first, int last);

  private:
    void announce(RowRange rows);
    /// The edited mark (Qt::DecorationRole) or its tooltip (Qt::ToolTipRole) of a cell.
    QVariant editedMarkOf(const QModelIndex& index, int role) const;
    /// The colour (Qt::ForegroundRole) or the reason (Qt::ToolTipRole) of a missing slot's cell.
    QVariant soundlessMarkOf(const QModelIndex& index, int role) const;

    SlotTable table_;
};

} // namespace zelk::app
