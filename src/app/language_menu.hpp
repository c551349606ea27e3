// 表示言語 in the list's context menu: 自動, 日本語 or English, the stored choice ticked. A choice
// is stored and takes effect at once: every open window re-labels itself.
#pragma once

class QMenu;

namespace zelk::app {

/// Adds the language submenu to `menu` and returns it, for the menu bar to show it too.
QMenu* addLanguageMenu(QMenu* menu);

} // namespace zelk::app
