#pragma once

class QApplication;

namespace zelk::app {

/// What the whole application needs before the window is built: the widget style (Fusion, which
/// draws the fonts and colours given to the widgets, with tooltips after 0.1 s) and Qt's own
/// texts in the window's language (the one chosen in the settings, or the desktop's). Used by the
/// program and by the tests alike.
void setUpApplication(QApplication& app);

/// The program: builds the main window, shows it and runs the event loop until it is closed.
int run(int argc, char** argv);

} // namespace zelk::app
