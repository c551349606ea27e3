/*
 * Presents the slot table to Qt's views and reports the rows that change. Reads go straight to the
 * table and keep no copy, while adding and deleting run the table's own operation first and then
 * announce the rows it touched. A refused or fruitless operation announces nothing.
 */
#include "slot_table_model.hpp"

namespace zelk::app {

namespace {

QString headingOf(int column) {
    switch (column) {
    case SlotTableModel::col_Number:
        return QStringLiteral("サウンド番号");
    case SlotTableModel::col_sec:
        return QStringLiteral("秒数(sec)");
    case SlotTableModel::col_Filepath:
        return QStringLiteral("ファイルパス");
    default:
        return {};
    }
}

} // namespace

SlotTableModel::SlotTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int SlotTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; answering 0 for them keeps the model a
    // flat table.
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
    // The row id is answered before the column is looked at, so any cell of a row can give it.
    if (role == RowIdRole) {
        return QString::fromStdString(SlotTable::rowId(slot));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case col_Number:
        return QString::fromStdString(SlotTable::numberText(slot));
    case col_sec:
        return QString::fromStdString(table_.row(slot).sec);
    case col_Filepath:
        return QString::fromStdString(table_.row(slot).path);
    default:
        return {};
    }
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
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

Refusal SlotTableModel::offerFile(const std::string& path, std::ostream& diag) {
    // The count is taken before the intake because it is then the row the new file fills: with
    // three files held, rows 0 to 2 are taken and row 3 is announced. Read afterwards, it would
    // point one row too far.
    const int slot = table_.file_total_number();
    const Refusal refusal = zelk::offerFile(table_, path, diag);
    if (refusal == Refusal::None) {
        announce(RowRange{slot, slot});
    }
    return refusal;
}

std::optional<RowRange> SlotTableModel::deleteItem(const QString& rowId, std::ostream& diag) {
    const std::optional<RowRange> changed = table_.deleteItem(rowId.toStdString(), diag);
    if (changed) {
        announce(*changed);
    }
    return changed;
}

void SlotTableModel::deleteSlots(const std::vector<int>& slotNumbers, std::ostream& diag,
                                 const std::function<void(std::optional<RowRange>)>& afterEach) {
    table_.deleteSlots(slotNumbers, diag, [&](std::optional<RowRange> changed) {
        if (changed) {
            // The views are told before afterEach runs, so the callback finds them already
            // notified of this deletion.
            announce(*changed);
        }
        if (afterEach) {
            afterEach(changed);
        }
    });
}

void SlotTableModel::announce(RowRange rows) {
    // Both ends of the range are inclusive, so {3, 3} refreshes one row. The number column is left
    // out because its text depends on the row alone.
    emit dataChanged(index(rows.first, col_sec), index(rows.last, col_Filepath), {Qt::DisplayRole});
}

} // namespace zelk::app
