/*
 * Saves and restores a window's geometry through the user settings; a key with no stored value
 * reads as empty bytes and leaves the window untouched.
 */
#include "project/window_geometry.hpp"

#include "user_settings.hpp"

#include <QByteArray>
#include <QWidget>

namespace zelk::app {

void restoreWindowGeometry(QWidget& window, const QString& key) {
    const QByteArray kept = userSettings().value(key).toByteArray();
    if (!kept.isEmpty()) {
        window.restoreGeometry(kept);
    }
}

void keepWindowGeometry(const QWidget& window, const QString& key) {
    userSettings().setValue(key, window.saveGeometry());
}

} // namespace zelk::app
