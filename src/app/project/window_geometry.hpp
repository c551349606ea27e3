// The window's size and place, kept across runs in the same settings as the dialogs' folder,
// so that the window opens where it was closed.
#pragma once

class QWidget;

namespace zelk::app {

/// Gives `window` the size and place kept by keepWindowGeometry; nothing when none is kept or
/// what is kept cannot be read.
void restoreWindowGeometry(QWidget& window);
/// Keeps the size and place of `window` for the next run.
void keepWindowGeometry(const QWidget& window);

} // namespace zelk::app
