#include "project/recent_projects_menu.hpp"

#include "path_text.hpp"
#include "project/project_texts.hpp"
#include "project/recent_projects.hpp"
#include "reason_texts.hpp"

#include <QAction>
#include <filesystem>
#include <system_error>

namespace zelk::app {

namespace {

bool isThere(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

RecentProjectsMenu::RecentProjectsMenu(QAction* clear, QWidget* parent)
    : QMenu(QString::fromUtf8(texts::kMenuRecent), parent), clear_(clear) {
    setObjectName("rmenu_recent");
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, [this] { rebuild(); });
    rebuild();
}

QString RecentProjectsMenu::entryText(const std::string& path) {
    QString text;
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
    const std::vector<std::string> paths = recentProjects();
    if (paths.empty()) {
        addAction(QString::fromUtf8(texts::kMenuRecentNone))->setEnabled(false);
        return;
    }
    for (const std::string& path : paths) {
        QAction* entry = addAction(entryText(path));
        entry->setObjectName("recent_project");
        const bool there = isThere(path);
        entry->setEnabled(there);
        entry->setToolTip(
            there ? textOf(path)
                  : QStringLiteral("%1: %2").arg(textOf(path), reasonText(ErrorKind::NotFound)));
        connect(entry, &QAction::triggered, this, [this, path] { emit projectChosen(path); });
    }
    addSeparator();
    addAction(clear_);
}

} // namespace zelk::app
