/*
 * Draws check box outlines and focus frames itself when the option's Window or Base colour equals
 * theme_back. Every other case goes unchanged to the style beneath.
 */
#include "dark_controls_style.hpp"

#include "window_style.hpp"

#include <QPainter>
#include <QStyleOption>

namespace zelk::app {

DarkControlsStyle::DarkControlsStyle(QStyle* beneath) : QProxyStyle(beneath) {}

void DarkControlsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
    // Only where the window's own dark background lies behind: Qt's dialogs keep their look.
    const bool onDark = option->palette.color(QPalette::Window) == style::theme_back ||
                        option->palette.color(QPalette::Base) == style::theme_back;
    if (!onDark) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    switch (element) {
    case PE_IndicatorCheckBox: {
        // The style beneath draws the whole box first, tick included; the outline then goes over
        // its edge with no brush, which leaves the inside as drawn.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(style::control_outline, 1));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so a 16x16
        // box is reduced to 15x15 to stay inside the option's area.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    // Not passed on to the style beneath, so the dotted frame is the only one drawn.
    case PE_FrameFocusRect: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(style::theme_string, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
}

} // namespace zelk::app
