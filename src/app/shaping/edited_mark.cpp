#include "shaping/edited_mark.hpp"

#include "window_style.hpp"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>

namespace zelk::app {

namespace {

/// A pencil lying from bottom left to top right in a 16-pixel square: its light body reads on
/// the dark rows and on the blue of a selected one alike.
QPixmap pencil(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 16.0, side / 16.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::theme_string);
    painter.drawPolygon(QPolygonF({{4.0, 10.0}, {10.5, 3.5}, {12.5, 5.5}, {6.0, 12.0}}));
    painter.drawPolygon(QPolygonF({{3.5, 10.5}, {5.5, 12.5}, {2.0, 14.0}}));
    painter.setBrush(style::overlay_string);
    painter.drawPolygon(QPolygonF({{11.2, 2.8}, {12.0, 2.0}, {14.0, 4.0}, {13.2, 4.8}}));
    return pixmap;
}

} // namespace

const QIcon& editedMark() {
    static const QIcon mark = [] {
        QIcon icon;
        // Sharp on a display that doubles pixels too.
        for (const int side : {16, 32}) {
            icon.addPixmap(pencil(side));
        }
        return icon;
    }();
    return mark;
}

void EditedMarkDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->decorationPosition = QStyleOptionViewItem::Right;
    // No taller than the text beside it.
    const int side = option->fontMetrics.height();
    if (option->decorationSize.height() > side) {
        option->decorationSize = QSize(side, side);
    }
}

QSize EditedMarkDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem plain(option);
    QStyledItemDelegate::initStyleOption(&plain, index);
    plain.features &= ~QStyleOptionViewItem::HasDecoration;
    plain.icon = QIcon();
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    hint.setHeight(
        style->sizeFromContents(QStyle::CT_ItemViewItem, &plain, QSize(), widget).height());
    return hint;
}

} // namespace zelk::app
