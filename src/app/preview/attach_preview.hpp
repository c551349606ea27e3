// Puts listening and the preview window onto the main window.
#pragma once

#include <iostream>
#include <ostream>

namespace zelk::app {

class MainWindow;
class PreviewController;

/// Wires playback, the preview window and the clip marks onto `window`'s list, check box,
/// context menu and status line. The controller is owned by `window`; its diagnostic lines go
/// to `diag`.
PreviewController* attachPreview(MainWindow& window, std::ostream& diag = std::cout);

} // namespace zelk::app
