#pragma once

#include "intake/slot_table.hpp"

#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace zelk::app {

/// The sound list's rows over the slot table: 32 fixed rows, three columns (`col_Number`,
/// `col_sec`, `col_Filepath`). Every cell is read from the table itself, so the list can never
/// show anything the table does not hold; the changing operations go through here so that the
/// view hears of every changed cell.
class SlotTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { col_Number = 0, col_sec = 1, col_Filepath = 2, ColumnCount = 3 };
    /// Data role of every cell that gives its row's id, "Item_00" … "Item_31".
    static constexpr int RowIdRole = Qt::UserRole;

    explicit SlotTableModel(QObject* parent = nullptr);

    const SlotTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The intake of one dropped path (see zelk::offerFile).
    Refusal offerFile(const std::string& path, std::ostream& diag);
    std::optional<RowRange> deleteItem(const QString& rowId, std::ostream& diag);
    void deleteSlots(const std::vector<int>& slotNumbers, std::ostream& diag,
                     const std::function<void(std::optional<RowRange>)>& afterEach);

  private:
    void announce(RowRange rows);

    SlotTable table_;
};

} // namespace zelk::app
