// The preview window's size and place, kept across runs beside the main window's, so that it
// opens where it was last closed.
#pragma once

class QWidget;

namespace zelk::app {

/// Gives the preview `window` the size and place last kept; nothing when none is kept or what
/// is kept cannot be read.
void restorePreviewGeometry(QWidget& window);
void keepPreviewGeometry(const QWidget& window);

} // namespace zelk::app
