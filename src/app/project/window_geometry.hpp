// A window's size and place, kept across runs in the window's settings, so that it opens where
// it was closed: the main window's, and the preview window's under a key of its own.
#pragma once

#include <QString>

class QWidget;

namespace zelk::app {

/// The main window's key; another window names its own.
inline const QString kMainWindowGeometryKey = QStringLiteral("window/geometry");

/// Gives `window` the size and place kept under `key` by keepWindowGeometry; nothing when none
/// is kept or what is kept cannot be read.
void restoreWindowGeometry(QWidget& window, const QString& key = kMainWindowGeometryKey);
/// Keeps the size and place of `window` under `key` for the next run.
void keepWindowGeometry(const QWidget& window, const QString& key = kMainWindowGeometryKey);

} // namespace zelk::app
