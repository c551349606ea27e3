#pragma once

#include <QProxyStyle>

namespace zelk::app {

/// Fusion with tooltips that appear once the pointer has rested for 0.1 s instead of 0.7 s:
/// the option tooltips explain what each box does, and are meant to be seen while reading.
class TooltipDelayStyle : public QProxyStyle {
  public:
    TooltipDelayStyle();

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

    static constexpr int kWakeUpDelayMs = 100;
};

} // namespace zelk::app
