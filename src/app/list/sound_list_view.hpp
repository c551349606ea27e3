#pragma once

#include "list/slot_table_model.hpp"

#include <QList>
#include <QPoint>
#include <QString>
#include <QTreeView>

class QLabel;
class QScrollBar;

namespace zelk::app {

/// The sound list `tv`: 32 rows in three columns that keep their minimum widths, the empty-list
/// overlay laid over it, a horizontal bar that may stand outside it, and the gestures it
/// reports: a context menu wanted (mouse, Menu key, or over the headings) and rows dragged to
/// a new place. A drag from outside the list is not its business: it passes on to the window.
class SoundListView : public QTreeView {
    Q_OBJECT

  public:
    static constexpr int default_filepath_col_width = 600;
    /// MIME type of rows dragged within the list: their slot numbers, as text.
    static QString rowsMimeType();

    explicit SoundListView(SlotTableModel* model, QWidget* parent = nullptr);

    /// A horizontal bar in `parent` (below the list) coupled to the list's own, which stays
    /// hidden.
    QScrollBar* makeOuterHorizontalBar(QWidget* parent);
    /// Shows the overlay at 15 % of the list's width and 40 % of its height, or hides it.
    void showOverlay(bool shown);
    /// The path column wide enough for every file name of `paths` whole (its folder elided in
    /// the middle when the column is narrower than the path), never narrower than 600, and
    /// filling the list's width; returns the width the widest path would need whole, in the
    /// row font plus 20 px (at least 600).
    int fitPathColumn(const QList<QString>& paths);
    /// Widens the number and seconds columns to their headings as the language now has them,
    /// and the overlay to its text: after a change of language, nothing is cut. `exactly`
    /// narrows them to their headings too, as the list starts.
    void fitHeadings(bool exactly = false);

    /// Selected rows, top to bottom.
    QList<int> selectedRows() const;
    /// Selects exactly `rows` (none clears the selection) and makes the first current.
    void selectRows(const QList<int>& rows);
    /// Scrolls rows first … last into view, as far as they fit, without moving sideways.
    void revealRows(int first, int last);
    /// As QTreeView's, but never sideways: a click in the path column or an arrow key must not
    /// push the sound number and the seconds out of sight.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    /// Asks for the context menu at the current row, as a key does.
    void requestMenuAtCurrentRow();

  signals:
    void menuRequested(const QPoint& globalPos);
    /// The rows dragged, and the row before which they were dropped (32 or the count of
    /// occupied rows means after the last).
    void rowsDropped(const QList<int>& rows, int before);

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    bool isOwnRowDrag(const QDropEvent* event) const;
    int rowBefore(const QPoint& viewportPos) const;
    void keepColumnWidthsAtLeastMinimum(int column, int newSize);
    /// The path column as wide as the room the other columns leave, or as its file names need.
    void fillPathColumn();

    SlotTableModel* model_;
    QLabel* front_mes_label_ = nullptr;
    int minimumColumnWidth_[SlotTableModel::ColumnCount] = {};
    int pathNeeded_ = default_filepath_col_width;
};

} // namespace zelk::app
