/*
 * Reads and writes one boolean through QSettings, opening the store anew for each call and
 * answering true while no value is stored.
 */
#include "preview/zero_snap_setting.hpp"

#include <QSettings>

namespace zelk::app {
namespace {

const QString kKey = QStringLiteral("preview/snapToZeroCrossings");

QSettings settings() {
    return QSettings(QStringLiteral("ZelkSampleConv"), QStringLiteral("ZelkSampleConv"));
}

} // namespace

bool isZeroSnapKept() {
    return settings().value(kKey, true).toBool();
}

void keepZeroSnap(bool isOn) {
    settings().setValue(kKey, isOn);
}

} // namespace zelk::app
