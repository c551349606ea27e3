// The file dialogs: Qt's own rather than the desktop's, so that their buttons follow the
// window's language. The window takes any function in their place, so that tests answer in
// place of the user. Whatever folder they are pointed at, they never freeze the window: they
// start only in a usable folder (folder_check.hpp) and never read a listed file's contents.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace zelk::app {

/// Asks where to write the MIDI file, starting in `startFolder` with `suggestedName` (a file
/// name, or empty) in its name field: the chosen path, or nothing when cancelled.
using SaveDialog = std::function<std::optional<QString>(QWidget* parent, const QString& startFolder,
                                                        const QString& suggestedName)>;
/// Asks where to save a project, starting in `startFolder`: the chosen path, ending in ".zsc",
/// or nothing when cancelled.
using ProjectSaveDialog =
    std::function<std::optional<QString>(QWidget* parent, const QString& startFolder)>;
/// Asks for files to add, starting in `startFolder`: the chosen paths, none when cancelled.
using OpenDialog = std::function<QStringList(QWidget* parent, const QString& startFolder)>;

/// The save dialog, set up but not yet shown: title "名前を付けて保存", one filter for MIDI
/// sequences, default suffix "mid", in `startFolder` (the process's current folder if none;
/// the home folder if that one is not usable), proposing `suggestedName` when one is given.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& startFolder = {},
                                            const QString& suggestedName = {});
/// Shows makeSaveDialog modally.
std::optional<QString> askSavePath(QWidget* parent, const QString& startFolder,
                                   const QString& suggestedName);

/// The name the export proposes for the project saved as `projectPath`: its name with ".mid"
/// in place of ".zsc"; empty for a list never saved as a project.
QString suggestedBankName(const QString& projectPath);

/// The save dialog of a project: as makeSaveDialog, for a ".zsc" file. A name chosen without
/// ".zsc" ("take.1") gets it before the dialog checks for an existing file, so that the dialog
/// asks before replacing "take.1.zsc" as it asks for any name typed in full.
std::unique_ptr<QFileDialog> makeProjectSaveDialog(QWidget* parent,
                                                   const QString& startFolder = {});
/// Shows makeProjectSaveDialog modally.
std::optional<QString> askProjectSavePath(QWidget* parent, const QString& startFolder);

/// The open dialog, set up but not yet shown: several existing files, sound files of the formats
/// this build reads and banks, or a project; it starts in a folder as makeSaveDialog does.
std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent, const QString& startFolder = {});
/// Shows makeOpenDialog modally.
QStringList askOpenPaths(QWidget* parent, const QString& startFolder);

/// The folder remembered by rememberFolderOf, kept across runs (QSettings); empty when there
/// is none or it is no longer usable (gone, not a folder, on a pseudo file system).
QString lastFolder();
/// Remembers the folder of `doneFile` for the next dialog, in this run and the next. Call it
/// once the dialog's action succeeded (the file written, the files taken in). A folder that
/// is not usable is not remembered: the one remembered before stays.
void rememberFolderOf(const QString& doneFile);

/// Where a dialog starts: the first usable one of `remembered` (lastFolder()) and the folder
/// of `firstSoundFile` (the list's first sound; empty when the list is empty), else the home
/// folder, else the root folder. Never empty.
QString startFolderFor(const QString& remembered, const QString& firstSoundFile);

} // namespace zelk::app
