/*
 * Fills a QMenuBar with five menus from actions and submenus the caller passes in, and shows the
 * about box and the usage window. No command is carried out here: the entries are the caller's own
 * QAction objects, so their state and handlers stay with them. The callback in MenuBarParts is
 * hooked to each of the five menus and runs just before one opens. Both help windows are children
 * of the given parent, delete themselves on closing and do not block the caller.
 */
#include "menu_bar.hpp"

#include "about/library_versions.hpp"
#include "limits.hpp"
#include "menu_bar_texts.hpp"
#include "midiout/rtmidi_version.hpp"
#include "relabel.hpp"
#include "window_style.hpp"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtGlobal>

namespace zelk::app {

namespace {

// An empty `beforeShowing` is left unconnected, since calling an empty std::function throws. The
// menu is also the connection's context, so the connection ends with it.
QMenu* addMenu(QMenuBar* bar, const char* name, const char* title,
               const std::function<void()>& beforeShowing) {
    QMenu* menu = bar->addMenu(QString());
    menu->setObjectName(name);
    labelled(menu, title);
    if (beforeShowing) {
        QObject::connect(menu, &QMenu::aboutToShow, menu, beforeShowing);
    }
    return menu;
}

// A null pointer in `entries` stands for a separator. addAction() takes no ownership, so one
// action can sit in several menus.
void addEntries(QMenu* menu, const QList<QAction*>& entries) {
    for (QAction* entry : entries) {
        if (entry == nullptr) {
            menu->addSeparator();
        } else {
            menu->addAction(entry);
        }
    }
}

/// The user guide's part on the window, from the README built into the program: from its
/// heading "## The window" to the next heading of that level, its pictures left out (they are
/// files beside the README, not in the program).
QString usageMarkdown() {
    QFile readme(QStringLiteral(":/usage/README.md"));
    if (!readme.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString all = QString::fromUtf8(readme.readAll());
    const qsizetype start = all.indexOf(QStringLiteral("\n## The window"));
    if (start < 0) {
        return all;
    }
    // Searching from start + 1 steps past the newline just matched, or the heading would be found
    // as its own end. "\n### " does not match, so subsections stay in. With start 100 and end 250,
    // mid(101, 149) takes 101 to 249; a length of -1 takes the rest of the text.
    const qsizetype end = all.indexOf(QStringLiteral("\n## "), start + 1);
    QStringList kept;
    for (const QString& line : all.mid(start + 1, end < 0 ? -1 : end - start - 1).split('\n')) {
        // A line with an inline picture is dropped whole, along with any words on it.
        if (!line.contains(QStringLiteral("]("))) {
            kept << line;
        } else if (!line.contains(QStringLiteral("!["))) {
            kept << line; // a link in the text stays as its words
        }
    }
    return kept.join('\n');
}

} // namespace

QMenuBar* createMenuBar(QWidget* window, const WindowActions& actions, const MenuBarParts& parts) {
    auto* bar = new QMenuBar(window);
    bar->setObjectName("menubar");
    bar->setNativeMenuBar(false); // inside the window on every desktop, as the window's own
    style::styleDialog(bar);

    QMenu* file = addMenu(bar, "menubar_file", texts::kMenuBarFile, parts.beforeShowing);
    addEntries(file, {actions.newProject, actions.open});
    // Added between two addEntries() calls to land right after the open entry; the submenu stays
    // owned by whoever made it.
    if (parts.recentProjects != nullptr) {
        file->addMenu(parts.recentProjects);
    }
    addEntries(file, {actions.save, actions.saveAs, nullptr, actions.exportBank,
                      actions.sendToSynth, nullptr, actions.quit});

    QMenu* edit = addMenu(bar, "menubar_edit", texts::kMenuBarEdit, parts.beforeShowing);
    addEntries(edit,
               {actions.undo, actions.redo, nullptr, actions.deleteSelected, actions.deleteAll,
                nullptr, actions.moveUp, actions.moveDown, nullptr, actions.batchEdit,
                actions.trimSilence, actions.resetEdits, nullptr, actions.relink});

    QMenu* sound = addMenu(bar, "menubar_sound", texts::kMenuBarSound, parts.beforeShowing);
    addEntries(sound, {actions.openPreview, actions.playHeld, actions.playConverted,
                       actions.stopPlayback, nullptr, actions.record});

    QMenu* view = addMenu(bar, "menubar_view", texts::kMenuBarView, parts.beforeShowing);
    if (parts.language != nullptr) {
        view->addMenu(parts.language);
    }

    QMenu* help = addMenu(bar, "menubar_help", texts::kMenuBarHelp, parts.beforeShowing);
    addEntries(help, {actions.usage, actions.about});
    for (QMenu* menu : {file, edit, sound, view, help}) {
        style::styleDialog(menu);
    }
    return bar;
}

QString libraryVersionsText() {
    QStringList lines;
    // qVersion() names the Qt loaded at run time, which can differ from the one compiled against.
    lines << QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()));
    for (const LibraryVersion& library : coreLibraryVersions()) {
        lines << QString::fromStdString(library.name + ' ' + library.version);
    }
    lines << QStringLiteral("RtMidi ") + QString::fromStdString(midiout::rtMidiVersion());
    return lines.join('\n');
}

QString aboutText() {
    // Both values go into one arg() call, so a "%2" inside the version text would not be replaced
    // in turn.
    return texts::translated(texts::kAboutText)
        .arg(QString::fromUtf8(VER_STRINGS), libraryVersionsText());
}

void showAboutBox(QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setObjectName("about_box");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setIconPixmap(parent->windowIcon().pixmap(64, 64));
    box->setTextFormat(Qt::PlainText);
    labelled(box, texts::kAboutTitle, LabelPart::WindowTitle);
    box->setText(aboutText());
    box->setStandardButtons(QMessageBox::Ok);
    style::styleDialog(box);
    // The text is assembled from a template and values, so it is built anew by this callback.
    followLanguage(box, [box] { box->setText(aboutText()); });
    // open() is window-modal and returns at once, so the box must live on the heap until it is
    // closed.
    box->open();
}

void showUsageWindow(QWidget* parent) {
    // The name searched for must match the one set below. A closed window is deleted, so the next
    // call builds a new one.
    if (auto* open = parent->findChild<QDialog*>(QStringLiteral("usage_window"),
                                                 Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new QDialog(parent);
    window->setObjectName("usage_window");
    window->setAttribute(Qt::WA_DeleteOnClose);
    labelled(window, texts::kUsageTitle, LabelPart::WindowTitle);
    auto* text = new QTextBrowser(window);
    text->setObjectName("usage_text");
    text->setOpenExternalLinks(false);
    text->setMarkdown(usageMarkdown());
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(text);
    style::styleDialog(window);
    followLanguage(window);
    window->resize(720, 560);
    window->show();
}

} // namespace zelk::app
