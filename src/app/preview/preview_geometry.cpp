#include "preview/preview_geometry.hpp"

#include <QByteArray>
#include <QSettings>
#include <QWidget>

namespace zelk::app {

namespace {

const QString kGeometryKey = QStringLiteral("preview/geometry");

// The settings every part of the window keeps its things in.
QSettings settings() {
    return QSettings(QStringLiteral("ZelkSampleConv"), QStringLiteral("ZelkSampleConv"));
}

} // namespace

void restorePreviewGeometry(QWidget& window) {
    const QByteArray kept = settings().value(kGeometryKey).toByteArray();
    if (!kept.isEmpty()) {
        window.restoreGeometry(kept);
    }
}

void keepPreviewGeometry(const QWidget& window) {
    settings().setValue(kGeometryKey, window.saveGeometry());
}

} // namespace zelk::app
