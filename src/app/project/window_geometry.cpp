#include "project/window_geometry.hpp"

#include <QByteArray>
#include <QSettings>
#include <QWidget>

namespace zelk::app {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");

QSettings settings() {
    return QSettings(QStringLiteral("ZelkSampleConv"), QStringLiteral("ZelkSampleConv"));
}

} // namespace

void restoreWindowGeometry(QWidget& window) {
    const QByteArray kept = settings().value(kGeometryKey).toByteArray();
    if (!kept.isEmpty()) {
        window.restoreGeometry(kept);
    }
}

void keepWindowGeometry(const QWidget& window) {
    settings().setValue(kGeometryKey, window.saveGeometry());
}

} // namespace zelk::app
