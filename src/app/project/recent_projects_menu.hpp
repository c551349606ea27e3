// The 最近使ったファイル submenu: the projects opened or saved last, read afresh each time the
// menu is about to show, so that a file gone since is shown disabled and another window's
// projects are there too. Whether each file is still there is asked on a thread of its own:
// the menu opens at once even when a project lies on a network mount that no longer answers.
#pragma once

#include <QMenu>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace zelk::app {

class RecentProjectsMenu : public QMenu {
    Q_OBJECT

  public:
    /// Whether the project `path` is still there to open; may wait on the file system.
    using FileCheck = std::function<bool(const std::string& path)>;

    /// `clear` (履歴を消去) ends the menu while it lists anything; it stays the caller's.
    /// `isThere` is asked off the window's thread (a regular file, by default).
    RecentProjectsMenu(QAction* clear, QWidget* parent, FileCheck isThere = {});

    /// The text an entry shows for `path`: the window's text of it, with what a menu would
    /// take for a keyboard accelerator or a key column kept as it is.
    static QString entryText(const std::string& path);

  signals:
    /// An entry was chosen: open the project `path`.
    void projectChosen(const std::string& path);

  private:
    void rebuild();
    /// Asks `isThere_` about every entry's file on a thread of its own, then marks the gone.
    void lookForGoneFiles(const std::vector<std::string>& paths);
    void markGone(unsigned listing, const std::vector<bool>& there);

    QAction* clear_;
    FileCheck isThere_;
    /// The entries of the listing shown, in order; a later listing makes an earlier answer moot.
    std::vector<QPointer<QAction>> entries_;
    unsigned listing_ = 0;
};

} // namespace zelk::app
