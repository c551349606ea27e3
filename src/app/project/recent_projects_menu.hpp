// The 最近使ったファイル submenu: the projects opened or saved last, read afresh each time the
// menu is about to show, so that a file gone since is shown disabled and another window's
// projects are there too.
#pragma once

#include <QMenu>
#include <string>

class QAction;
class QWidget;

namespace zelk::app {

class RecentProjectsMenu : public QMenu {
    Q_OBJECT

  public:
    /// `clear` (履歴を消去) ends the menu while it lists anything; it stays the caller's.
    RecentProjectsMenu(QAction* clear, QWidget* parent);

    /// The text an entry shows for `path`: the window's text of it, with what a menu would
    /// take for a keyboard accelerator or a key column kept as it is.
    static QString entryText(const std::string& path);

  signals:
    /// An entry was chosen: open the project `path`.
    void projectChosen(const std::string& path);

  private:
    void rebuild();

    QAction* clear_;
};

} // namespace zelk::app
