// The main window's menu bar: every command of the window under ファイル, 編集, 音声, 表示 and
// ヘルプ, for a user who looks for them there rather than in the list's context menu. Its entries
// are the window's actions themselves (actions.hpp): an entry shows the same key, and is enabled
// exactly when its twin in the context menu is.
#pragma once

#include "actions.hpp"

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

namespace zelk::app {

struct MenuBarParts {
    /// The 最近使ったファイル submenu, shared with the context menu's ファイル submenu.
    QMenu* recentProjects = nullptr;
    /// The 表示言語 submenu, shared with the context menu, so that one choice is ticked.
    QMenu* language = nullptr;
    /// Asked before any of the bar's menus opens, so that each entry is enabled as it can act.
    std::function<void()> beforeShowing;
};

/// Makes the menu bar of `window`, its menus named "menubar_file", "menubar_edit",
/// "menubar_sound", "menubar_view" and "menubar_help".
QMenuBar* createMenuBar(QWidget* window, const WindowActions& actions, const MenuBarParts& parts);

/// The libraries this build runs with, "name version" one a line, for the about box.
QString libraryVersionsText();

/// The about box's text: version, licence and libraries.
QString aboutText();

/// Shows the about box (バージョン情報), a window of `parent`, named "about_box".
void showAboutBox(QWidget* parent);

/// Shows the usage window (使い方): the user guide's part on the window, named "usage_window";
/// brought forward if it is open already.
void showUsageWindow(QWidget* parent);

} // namespace zelk::app
