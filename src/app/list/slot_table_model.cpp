/*
 * Presents the slot table to Qt's views and carries out changes to it. Reads go through data(),
 * which takes text, marks and colours straight from the table and caches nothing. Changes alter
 * the table first and then call announce(), which tells the views and the window which rows to
 * read again. The row count is constant, so adding or deleting a sound only changes the contents
 * of rows, and no row insertion or removal is ever signalled.
 */
#include "list/slot_table_model.hpp"

#include "path_text.hpp"
#include "reason_texts.hpp"
#include "shaping/edit_texts.hpp"
#include "shaping/edited_mark.hpp"
#include "translated_text.hpp"

#include <QBrush>
#include <algorithm>

namespace zelk::app {

namespace {

QString headingOf(int column) {
    switch (column) {
    case SlotTableModel::col_Number:
        return texts::translated(QT_TRANSLATE_NOOP("texts", "サウンド番号"));
    case SlotTableModel::col_sec:
        return texts::translated(QT_TRANSLATE_NOOP("texts", "秒数(sec)"));
    case SlotTableModel::col_Filepath:
        return texts::translated(QT_TRANSLATE_NOOP("texts", "ファイルパス"));
    default:
        return {};
    }
}

} // namespace

SlotTableModel::SlotTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// All slots are rows, occupied or not; a valid parent gets 0 because the cells of a flat table
// have no children.
int SlotTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FILE_NUM_MAX;
}

int SlotTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SlotTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const int slot = index.row();
    if (role == RowIdRole) {
        return QString::fromStdString(SlotTable::rowId(slot));
    }
    // Comes before the edited mark so that, on a soundless slot, the reason for the missing sound
    // wins the tooltip. The decoration role is not caught here, so such a slot still shows its
    // edited mark.
    if (slot < table_.file_total_number() && !table_.row(slot).hasSound() &&
        (role == Qt::ForegroundRole || role == Qt::ToolTipRole)) {
        return soundlessMarkOf(index, role);
    }
    if (role == Qt::DecorationRole || role == Qt::ToolTipRole) {
        return editedMarkOf(index, role);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case col_Number:
        return QString::fromStdString(SlotTable::numberText(slot));
    case col_sec:
        // Reached for empty rows too, so the table has to answer row() for slots past the occupied
        // ones.
        return QString::fromStdString(table_.row(slot).sec);
    case col_Filepath:
        return textOf(table_.row(slot).path);
    default:
        return {};
    }
}

QVariant SlotTableModel::editedMarkOf(const QModelIndex& index, int role) const {
    // On the number, which never scrolls out of sight and has no other tooltip.
    if (index.column() != col_Number || index.row() >= table_.file_total_number()) {
        return {};
    }
    const SlotTable::Row& row = table_.row(index.row());
    if (row.source.edits.isEmpty()) {
        return {};
    }
    if (role == Qt::DecorationRole) {
        return editedMark();
    }
    return editsSummary(row.source.edits, row.uneditedFrames);
}

// Reads `absence` without testing it, so it may be called only for an occupied slot without sound,
// as data() makes sure.
QVariant SlotTableModel::soundlessMarkOf(const QModelIndex& index, int role) const {
    const SlotTable::Row& row = table_.row(index.row());
    if (role == Qt::ForegroundRole) {
        return QBrush(missingColour());
    }
    return soundlessTip(*row.absence, row.source.bankSound);
}

QVariant SlotTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return headingOf(section);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

Qt::ItemFlags SlotTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Empty rows can be selected but not dragged.
    if (index.row() < table_.file_total_number()) {
        flags |= Qt::ItemIsDragEnabled;
    }
    return flags;
}

void SlotTableModel::appendSlots(const std::vector<SlotTable::Slot>& added) {
    // Taken before the loop, as the count grows with each insertion. With 3 sounds and 2 added,
    // rows 3 to 4 are announced.
    const int first = table_.file_total_number();
    for (const SlotTable::Slot& slot : added) {
        table_.insert(table_.file_total_number(), slot);
    }
    if (!added.empty()) {
        announce(RowRange{first, table_.file_total_number() - 1});
    }
}

void SlotTableModel::removeLast(int count) {
    // The old last row is needed because the emptied rows must be redrawn as well: removing 2 of 5
    // announces rows 3 to 4. If nothing was removed, nothing is announced.
    const int last = table_.file_total_number() - 1;
    table_.removeLast(count);
    if (last >= table_.file_total_number()) {
        announce(RowRange{table_.file_total_number(), last});
    }
}

std::vector<SlotTableModel::PlacedSlot>
SlotTableModel::deleteSlots(const std::vector<int>& slotNumbers, std::ostream& diag) {
    // Sorted and freed of duplicates, so each slot is kept once and the result runs top-most
    // first, as insertSlots needs it.
    std::vector<int> chosen = slotNumbers;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    std::vector<PlacedSlot> taken;
    // Copies are made before the deletion, while the numbers still point at the chosen slots.
    // Numbers outside the occupied range are left out.
    for (const int k : chosen) {
        if (k >= 0 && k < table_.file_total_number()) {
            taken.emplace_back(k, table_.slot(k));
        }
    }
    std::optional<RowRange> changed;
    table_.deleteSlots(chosen, diag, [&](std::optional<RowRange> rows) {
        if (rows) {
            // Joins the reported ranges into one: the first row of the latest report and the
            // greatest last row so far. Reports of 5 to 9 and then 2 to 8 give 2 to 9. Announcing
            // waits until the deletion is over, so listeners read the finished table.
            changed = RowRange{rows->first, std::max(rows->last, changed ? changed->last : 0)};
        }
    });
    if (changed) {
        announce(*changed);
    }
    return taken;
}

void SlotTableModel::insertSlots(const std::vector<PlacedSlot>& added) {
    if (added.empty()) {
        return;
    }
    // Top-most first makes each old number right at its turn. If B and D were taken from A B C D
    // E, then A C E gets B at 1, giving A B C E, and then D at 3.
    for (const PlacedSlot& placed : added) {
        table_.insert(placed.first, placed.second);
    }
    // Runs to the end of the list, because every sound below the first one put back has moved
    // down.
    announce(RowRange{added.front().first, table_.file_total_number() - 1});
}

void SlotTableModel::reorder(const std::vector<int>& order) {
    // No range means that no row changed, and then nobody is told.
    if (const std::optional<RowRange> changed = table_.reorder(order)) {
        announce(*changed);
    }
}

bool SlotTableModel::setEdits(int slot, const shaping::SoundEdits& edits) {
    if (!table_.setEdits(slot, edits)) {
        return false;
    }
    announce(RowRange{slot, slot});
    return true;
}

bool SlotTableModel::recover(int slot, SoundSource source, std::int64_t uneditedFrames,
                             std::string noRoomReason) {
    const bool found =
        table_.recover(slot, std::move(source), uneditedFrames, std::move(noRoomReason));
    // Announced whether or not the sound was found, unlike a refused setEdits.
    announce(RowRange{slot, slot});
    return found;
}

void SlotTableModel::setAbsence(int slot, SlotTable::Absence why) {
    table_.setAbsence(slot, std::move(why));
    announce(RowRange{slot, slot});
}

void SlotTableModel::replaceSlot(int slot, const SlotTable::Slot& to) {
    table_.replaceSlot(slot, to);
    announce(RowRange{slot, slot});
}

void SlotTableModel::restore(const SlotTable& table) {
    // The longer of the two tables decides, so rows that become empty are redrawn too: going from
    // 7 sounds back to 4 announces rows 0 to 6. With both empty this is -1, which is raised to 0
    // below to keep the range valid.
    const int last = std::max(table.file_total_number(), table_.file_total_number()) - 1;
    table_ = table;
    announce(RowRange{0, std::max(last, 0)});
}

// Both ends are inclusive and all columns are covered. The roles are those data() answers from the
// table's contents; a new one has to be added here, or views that look at the roles may not
// refresh it. Views are told before the window.
void SlotTableModel::announce(RowRange rows) {
    emit dataChanged(index(rows.first, col_Number), index(rows.last, col_Filepath),
                     {Qt::DisplayRole, Qt::DecorationRole, Qt::ToolTipRole, Qt::ForegroundRole});
    emit slotsChanged(rows.first, rows.last);
}

} // namespace zelk::app
