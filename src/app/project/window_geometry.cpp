#include "project/window_geometry.hpp"

#include "user_settings.hpp"

#include <QByteArray>
#include <QWidget>

namespace zelk::app {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");

} // namespace

void restoreWindowGeometry(QWidget& window) {
    const QByteArray kept = userSettings().value(kGeometryKey).toByteArray();
    if (!kept.isEmpty()) {
        window.restoreGeometry(kept);
    }
}

void keepWindowGeometry(const QWidget& window) {
    userSettings().setValue(kGeometryKey, window.saveGeometry());
}

} // namespace zelk::app
