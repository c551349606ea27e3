#include "preview/zero_snap_setting.hpp"

#include "user_settings.hpp"

namespace zelk::app {
namespace {

const QString kKey = QStringLiteral("preview/snapToZeroCrossings");

} // namespace

bool isZeroSnapKept() {
    return userSettings().value(kKey, true).toBool();
}

void keepZeroSnap(bool isOn) {
    userSettings().setValue(kKey, isOn);
}

} // namespace zelk::app
