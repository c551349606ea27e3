#pragma once

#include <QProxyStyle>

namespace zelk::app {

/// Outlines that stay visible on the window's dark background: Fusion derives the frame of a
/// check box and the keyboard focus frame from the background colour, which on #1f1f1f leaves
/// an unchecked box and the focus almost invisible. This style draws both in the window's text
/// colour and leaves everything else to the style beneath.
class DarkControlsStyle : public QProxyStyle {
  public:
    explicit DarkControlsStyle(QStyle* beneath);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

} // namespace zelk::app
