/*
 * Opens the settings under one fixed pair of names.
 */
#include "user_settings.hpp"

#include <QString>

namespace zelk::app {

QSettings userSettings() {
    return QSettings(QStringLiteral("ZelkSampleConv"), QStringLiteral("ZelkSampleConv"));
}

} // namespace zelk::app
