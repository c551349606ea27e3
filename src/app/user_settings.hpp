// Where the window keeps what it remembers for each user across runs (the folder its dialogs
// start in, the window's size and position, the recent projects):
// ~/.config/ZelkSampleConv/ZelkSampleConv.conf. Made here only, so that every part reads and
// writes the same file.
#pragma once

#include <QSettings>

namespace zelk::app {

QSettings userSettings();

} // namespace zelk::app
