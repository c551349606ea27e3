/*
 * Draws path cells shortened to the width of their column and shows the whole path as a tooltip.
 * paint replaces only the text of its own copy of the cell's options, so the model keeps the full
 * path and helpEvent can read it from there. shownPath does the shortening from a width that
 * textWidth derives from the style.
 */
#include "list/path_column_delegate.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace zelk::app {

QString PathColumnDelegate::shownPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width) {
        return path;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        return metrics.elidedText(path, Qt::ElideRight, width);
    }
    const QString name = path.mid(slash + 1);
    // With a width of 100 and a name 60 wide, the folder gets 40 pixels.
    const int folderRoom = width - metrics.horizontalAdvance(name);
    // Without room for even a shortened folder the name stands alone, and it is cut only if it is
    // wider than the whole cell.
    if (folderRoom < metrics.horizontalAdvance(QStringLiteral("…/"))) {
        return metrics.elidedText(name, Qt::ElideRight, width);
    }
    // The slash stays with the folder part, so the name can be appended as it is.
    return metrics.elidedText(path.left(slash + 1), Qt::ElideMiddle, folderRoom) + name;
}

int PathColumnDelegate::textWidth(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    // The margin the item view's style keeps on each side of a cell's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return option.rect.width() - 2 * margin;
}

void PathColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // Must follow initStyleOption, which fills in the text and font used here.
    cell.text = shownPath(cell.text, cell.fontMetrics, textWidth(cell));
    const QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
}

bool PathColumnDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // A tooltip supplied by the model goes to the base class, which shows it instead of the path.
    if (event->type() == QEvent::ToolTip && index.isValid() &&
        !index.data(Qt::ToolTipRole).isValid()) {
        const QString path = index.data(Qt::DisplayRole).toString();
        if (!path.isEmpty()) {
            QToolTip::showText(event->globalPos(), path, view, option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace zelk::app
