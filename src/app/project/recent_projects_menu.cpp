/*
 * Rebuilds the submenu from the remembered projects whenever it is about to show, then checks
 * their files on a separate thread. The answers come back through the application's event loop and
 * disable the entries whose file is gone. A listing number, raised by every rebuild, ties an
 * answer to the entries it was asked about, so that a late one is dropped.
 */
#include "project/recent_projects_menu.hpp"

#include "core/thread/owned_threads.hpp"
#include "path_text.hpp"
#include "project/project_texts.hpp"
#include "project/recent_projects.hpp"
#include "reason_texts.hpp"
#include "relabel.hpp"

#include <QAction>
#include <QCoreApplication>
#include <filesystem>
#include <system_error>

namespace zelk::app {

namespace {

bool isRegularFileThere(const std::string& path) {
    std::error_code error;
    // Given an error code, the check reports a failure as false instead of throwing, so a file
    // that cannot be examined counts as gone.
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

RecentProjectsMenu::RecentProjectsMenu(QAction* clear, QWidget* parent, FileCheck isThere)
    : QMenu(texts::translated(texts::kMenuRecent), parent), clear_(clear),
      isThere_(isThere ? std::move(isThere) : FileCheck(isRegularFileThere)) {
    setObjectName("rmenu_recent");
    labelled(this, texts::kMenuRecent);
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, [this] { rebuild(); });
    rebuild();
}

QString RecentProjectsMenu::entryText(const std::string& path) {
    QString text;
    // The result is for display only: "a&b.zsc" becomes "a&&b.zsc", so an entry's signal carries
    // the path itself, not this text.
    for (const QChar c : textOf(path)) {
        if (c == QLatin1Char('&')) {
            text += QStringLiteral("&&"); // a single one would underline the next letter
        } else if (c.category() == QChar::Other_Control) {
            text += QChar::ReplacementCharacter; // a tab would start the key column
        } else {
            text += c;
        }
    }
    return text;
}

void RecentProjectsMenu::rebuild() {
    clear(); // deletes the entries; the clearing command is not the menu's own
    entries_.clear();
    // Raised before the early return, so that an emptied list also outdates answers still on their
    // way.
    ++listing_;
    const std::vector<std::string> paths = recentProjects();
    if (paths.empty()) {
        QAction* none = addAction(QString());
        labelled(none, texts::kMenuRecentNone);
        none->setEnabled(false);
        return;
    }
    for (const std::string& path : paths) {
        QAction* entry = addAction(entryText(path));
        entry->setObjectName("recent_project");
        entry->setToolTip(textOf(path));
        connect(entry, &QAction::triggered, this, [this, path] { emit projectChosen(path); });
        entries_.emplace_back(entry);
    }
    addSeparator();
    addAction(clear_);
    lookForGoneFiles(paths);
}

void RecentProjectsMenu::lookForGoneFiles(const std::vector<std::string>& paths) {
    // A thread of its own, not a pool's: a check on a mount that never answers must not hold up
    // the window's work, and the process's end leaves it behind after a bounded wait.
    zelk::thread::startOwnedThread(
        [menu = QPointer<RecentProjectsMenu>(this), listing = listing_, paths, isThere = isThere_] {
            std::vector<bool> there;
            for (const std::string& path : paths) {
                there.push_back(isThere(path));
            }
            if (QCoreApplication* const app = QCoreApplication::instance()) {
                // Queued to the application's thread: the menu may be deleted while the files are
                // checked, and only there can the pointer be tested without racing that deletion.
                QMetaObject::invokeMethod(app, [menu, listing, there] {
                    if (menu) {
                        menu->markGone(listing, there);
                    }
                });
            }
        });
}

void RecentProjectsMenu::markGone(unsigned listing, const std::vector<bool>& there) {
    if (listing != listing_) {
        return;
    }
    // Both lists follow the order of the paths: answers of true, false leave the first entry alone
    // and disable the second.
    for (std::size_t k = 0; k < entries_.size() && k < there.size(); ++k) {
        QAction* entry = entries_[k];
        if (entry == nullptr || there[k]) {
            continue;
        }
        entry->setEnabled(false);
        entry->setToolTip(
            QStringLiteral("%1: %2").arg(entry->toolTip(), reasonText(ErrorKind::NotFound)));
    }
}

} // namespace zelk::app
