// The file dialogs: Qt's own rather than the desktop's, so that their buttons follow the
// window's language. The window takes any function in their place, so that tests answer in
// place of the user.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace zelk::app {

/// Asks where to write the MIDI file, starting in `startFolder`: the chosen path, or nothing
/// when cancelled.
using SaveDialog =
    std::function<std::optional<QString>(QWidget* parent, const QString& startFolder)>;
/// Asks for files to add, starting in `startFolder`: the chosen paths, none when cancelled.
using OpenDialog = std::function<QStringList(QWidget* parent, const QString& startFolder)>;

/// The save dialog, set up but not yet shown: title "名前を付けて保存", one filter for MIDI
/// sequences, default suffix "mid", in `startFolder` (the process's current folder if none).
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& startFolder = {});
/// Shows makeSaveDialog modally.
std::optional<QString> askSavePath(QWidget* parent, const QString& startFolder);

/// The open dialog, set up but not yet shown: several existing files, WAV files and banks.
std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent, const QString& startFolder = {});
/// Shows makeOpenDialog modally.
QStringList askOpenPaths(QWidget* parent, const QString& startFolder);

/// The folder of the file last chosen in either dialog, kept across runs (QSettings); empty
/// when there is none or it no longer exists.
QString lastFolder();
/// Remembers the folder of `chosenFile` for the next dialog, in this run and the next.
void rememberFolderOf(const QString& chosenFile);

} // namespace zelk::app
