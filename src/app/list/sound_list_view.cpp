/*
 * Shows the slot table as a list with its own column sizing, overlay, menu requests and row
 * dragging. Heading and path measurements set the least widths, and every resize of the list or of
 * another column gives the spare room to the path column. The view never changes the table: a drag
 * writes row numbers into its MIME data, the drop reads them back, and the result leaves as a
 * signal. Menu requests likewise leave as a signal, with a global position.
 */
#include "list/sound_list_view.hpp"

#include "format_texts.hpp"
#include "list/path_column_delegate.hpp"
#include "window_style.hpp"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace zelk::app {

QString SoundListView::rowsMimeType() {
    return QStringLiteral("application/x-zelksampleconv-slot-rows");
}

SoundListView::SoundListView(SlotTableModel* model, QWidget* parent)
    : QTreeView(parent), model_(model) {
    setObjectName("tv");
    setModel(model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows are dragged to new places; files dragged in from outside pass on to the window.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    style::styleList(this);

    QHeaderView* header = this->header();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Done before sectionResized is connected, so these first widths do not set off the handler
    // below, and before the overlay label exists, which is why fitHeadings tests for null.
    fitHeadings(true);
    // Resizing inside this handler emits the signal again. That ends because a column set to its
    // minimum is no longer below it, and because a change of the path column never calls
    // fillPathColumn.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
        keepColumnWidthsAtLeastMinimum(column, newSize);
        if (column != SlotTableModel::col_Filepath) {
            fillPathColumn();
        }
    });
    setItemDelegateForColumn(SlotTableModel::col_Filepath, new PathColumnDelegate(this));

    // The context menu: anywhere on the rows or the headings, by mouse or by key. Item views
    // report the position in their viewport's coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit menuRequested(viewport()->mapToGlobal(pos)); });
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit menuRequested(this->header()->mapToGlobal(pos)); });

    // A child of the list itself rather than of its viewport, so the text stays in place while the
    // rows scroll.
    front_mes_label_ = new QLabel(this);
    front_mes_label_->setObjectName("front_mes_label");
    front_mes_label_->setFont(style::fonts().font_overlay);
    front_mes_label_->setTextFormat(Qt::PlainText);
    front_mes_label_->setText(overlayText());
    front_mes_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The overlay only shows a text: clicks, the context menu and drops reach the list below.
    front_mes_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    style::styleOverlay(front_mes_label_);
    front_mes_label_->hide();

    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setObjectName("v_scr");
}

// The list's own bar is hidden but still does the scrolling; the outer one mirrors its range,
// steps and value.
QScrollBar* SoundListView::makeOuterHorizontalBar(QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName("h_scr");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* inner = horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, bar, [bar, inner](int min, int max) {
        bar->setPageStep(inner->pageStep());
        bar->setSingleStep(inner->singleStep());
        bar->setRange(min, max);
    });
    connect(inner, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    // Coupling both ways does not loop, since setValue emits nothing when the value is unchanged.
    connect(bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    return bar;
}

void SoundListView::showOverlay(bool shown) {
    if (!shown) {
        front_mes_label_->hide();
        return;
    }
    // Sized to its present text before it is placed. In a list of 1000 by 500 it stands at 150,
    // 200.
    front_mes_label_->adjustSize();
    front_mes_label_->move(static_cast<int>(width() * 0.15), static_cast<int>(height() * 0.4));
    front_mes_label_->raise();
    front_mes_label_->show();
}

bool SoundListView::event(QEvent* event) {
    // The Menu key: at the current row, as Shift+F10, rather than where the pointer rests.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        requestMenuAtCurrentRow();
        return true;
    }
    return QTreeView::event(event);
}

void SoundListView::resizeEvent(QResizeEvent* event) {
    // Comes first so that the tree has dealt with its new size before the path column is fitted to
    // it.
    QTreeView::resizeEvent(event);
    fillPathColumn();
    // Asks whether the label was hidden on its own account, so it also holds while the whole list
    // is not on screen yet.
    if (front_mes_label_->isVisibleTo(this)) {
        showOverlay(true);
    }
}

// Keeping a right click from QTreeView leaves the selection as it was.
void SoundListView::mousePressEvent(QMouseEvent* event) {
    // A right click only asks for the menu; the window then chooses the row under the pointer.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void SoundListView::fitHeadings(bool exactly) {
    QHeaderView* header = this->header();
    const QFontMetrics headingMetrics(style::fonts().font_title);
    for (int column = 0; column < SlotTableModel::ColumnCount; ++column) {
        int width = default_filepath_col_width;
        if (column != SlotTableModel::col_Filepath) {
            const QString heading = model_->headerData(column, Qt::Horizontal).toString();
            // 10 px of room beside the heading's text.
            width = headingMetrics.horizontalAdvance(heading) + 10;
        }
        // Stored before resizing, because the sectionResized handler compares the new width with
        // it.
        minimumColumnWidth_[column] = width;
        // Widened for a longer heading, never narrowed below what the user made it.
        if (exactly || header->sectionSize(column) < width) {
            header->resizeSection(column, width);
        }
    }
    // The header knows only one minimum for all columns, so it gets the smallest;
    // keepColumnWidthsAtLeastMinimum holds each column to its own. With minimums of 90, 70 and 600
    // the header gets 70.
    header->setMinimumSectionSize(
        *std::min_element(std::begin(minimumColumnWidth_), std::end(minimumColumnWidth_)));
    // The text may have changed with the language, so a visible overlay is sized and placed again.
    if (front_mes_label_ != nullptr) {
        front_mes_label_->setText(overlayText());
        if (front_mes_label_->isVisibleTo(this)) {
            showOverlay(true);
        }
    }
}

// Measures two widths: whole paths, which are only returned, and file names behind an elided
// folder, which become the column's least width. An empty list gives 600 for both.
int SoundListView::fitPathColumn(const QList<QString>& paths) {
    const QFontMetrics itemMetrics(style::fonts().font_item);
    int width = default_filepath_col_width;
    int namesWidth = default_filepath_col_width;
    for (const QString& path : paths) {
        width = std::max(width, itemMetrics.horizontalAdvance(path) + 20);
        // Enough for every file name whole behind an elided folder.
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        namesWidth =
            std::max(namesWidth, itemMetrics.horizontalAdvance(QStringLiteral("…/") + name) + 20);
    }
    pathNeeded_ = namesWidth;
    fillPathColumn();
    return width;
}

// With a viewport of 1000 and other columns of 180 together, the path column gets 820. If the
// names need 900 it gets 900, and the list scrolls sideways. `pathNeeded_` is never below 600, so
// the column's own minimum holds too.
void SoundListView::fillPathColumn() {
    QHeaderView* header = this->header();
    int others = 0;
    for (int column = 0; column < SlotTableModel::ColumnCount; ++column) {
        if (column != SlotTableModel::col_Filepath) {
            others += header->sectionSize(column);
        }
    }
    header->resizeSection(SlotTableModel::col_Filepath,
                          std::max(pathNeeded_, viewport()->width() - others));
}

void SoundListView::keepColumnWidthsAtLeastMinimum(int column, int newSize) {
    // The strict comparison matters: a column exactly at its minimum is left alone, which ends the
    // chain of resize signals.
    if (column >= 0 && column < SlotTableModel::ColumnCount &&
        newSize < minimumColumnWidth_[column]) {
        header()->resizeSection(column, minimumColumnWidth_[column]);
    }
}

QList<int> SoundListView::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // The selection model promises no order, while callers expect top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void SoundListView::selectRows(const QList<int>& rows) {
    QItemSelection selection;
    for (const int row : rows) {
        selection.select(model_->index(row, 0),
                         model_->index(row, SlotTableModel::ColumnCount - 1));
    }
    // One call for the whole set, so the selection changes once rather than row by row. An empty
    // set clears it.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty()) {
        // NoUpdate moves only the current row; the selection just made stays as it is.
        selectionModel()->setCurrentIndex(model_->index(rows.front(), 0),
                                          QItemSelectionModel::NoUpdate);
    }
}

void SoundListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // QTreeView may scroll sideways to show the cell's column, so the position is kept and put
    // back.
    const int keepX = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(keepX);
}

void SoundListView::revealRows(int first, int last) {
    // The last row first, then the first: as many changed rows as fit, the first always.
    scrollTo(model_->index(last, 0));
    scrollTo(model_->index(first, 0));
}

void SoundListView::requestMenuAtCurrentRow() {
    const QModelIndex current = currentIndex();
    QPoint at = viewport()->rect().center();
    if (current.isValid()) {
        // Scrolled to first, because visualRect depends on the scroll position and the menu would
        // otherwise open away from the visible rows. Without a current row the middle of the
        // viewport is used.
        scrollTo(current);
        at = visualRect(current).center();
    }
    emit menuRequested(viewport()->mapToGlobal(at));
}

// Replaces the item view's own drag, which would remove the dragged rows from the model after a
// move. Empty rows in the selection are left out, and if no sound remains no drag starts. Rows 2
// and 5 travel as the text "2 5".
void SoundListView::startDrag(Qt::DropActions) {
    const QList<int> rows = selectedRows();
    QStringList numbers;
    for (const int row : rows) {
        if (row < model_->table().file_total_number()) {
            numbers.push_back(QString::number(row));
        }
    }
    if (numbers.isEmpty()) {
        return;
    }
    auto* data = new QMimeData;
    data->setData(rowsMimeType(), numbers.join(QLatin1Char(' ')).toLatin1());
    auto* drag = new QDrag(this);
    // The drag takes ownership of the MIME data.
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

// Both tests are needed: the source shows that the drag began in this very list, and the format
// that it carries slot rows.
bool SoundListView::isOwnRowDrag(const QDropEvent* event) const {
    return event->source() == this && event->mimeData()->hasFormat(rowsMimeType());
}

void SoundListView::dragEnterEvent(QDragEnterEvent* event) {
    if (isOwnRowDrag(event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        // Left unaccepted, so Qt offers the drag to the parent widgets.
        event->ignore();
    }
}

// Answers as dragEnterEvent does, since Qt asks again while the pointer moves.
void SoundListView::dragMoveEvent(QDragMoveEvent* event) {
    if (isOwnRowDrag(event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The upper half of a row means before it, the lower half after it. For row 3 at y 60 to 79 the
// centre is 69, so y 65 gives 3 and y 75 gives 4. Empty rows and the space below the rows give the
// count of sounds, which means after the last.
int SoundListView::rowBefore(const QPoint& viewportPos) const {
    const int n = model_->table().file_total_number();
    const QModelIndex under = indexAt(viewportPos);
    if (!under.isValid() || under.row() >= n) {
        return n;
    }
    const QRect rect = visualRect(under);
    return viewportPos.y() < rect.center().y() ? under.row() : under.row() + 1;
}

void SoundListView::dropEvent(QDropEvent* event) {
    if (!isOwnRowDrag(event)) {
        event->ignore();
        return;
    }
    QList<int> rows;
    for (const QByteArray& number : event->mimeData()->data(rowsMimeType()).split(' ')) {
        bool ok = false;
        const int row = number.toInt(&ok);
        // Pieces that are not numbers are dropped, including the single empty piece that split
        // makes of empty data.
        if (ok) {
            rows.push_back(row);
        }
    }
    // The event is settled before the signal goes out, so the receiver's work cannot affect the
    // answer to the drag. The rows come in the ascending order startDrag wrote, numbered as they
    // were before the move.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit rowsDropped(rows, rowBefore(event->position().toPoint()));
}

} // namespace zelk::app
