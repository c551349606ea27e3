/*
 * Wraps Fusion in a proxy that answers the tooltip wake-up hint with its own delay and leaves all
 * other hints to the base class.
 */
#include "tooltip_delay_style.hpp"

#include <QStyleFactory>

namespace zelk::app {

TooltipDelayStyle::TooltipDelayStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

int TooltipDelayStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay) {
        return kWakeUpDelayMs;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace zelk::app
