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

/// Asks where to write the MIDI file: the chosen path, or nothing when cancelled.
using SaveDialog = std::function<std::optional<QString>(QWidget* parent)>;
/// Asks for files to add: the chosen paths, none when cancelled.
using OpenDialog = std::function<QStringList(QWidget* parent)>;

/// The save dialog, set up but not yet shown: title "名前を付けて保存", one filter for MIDI
/// sequences, the process's current folder, default suffix "mid".
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent);
/// Shows makeSaveDialog modally.
std::optional<QString> askSavePath(QWidget* parent);

/// The open dialog, set up but not yet shown: several existing files, WAV files and banks.
std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent);
/// Shows makeOpenDialog modally.
QStringList askOpenPaths(QWidget* parent);

} // namespace zelk::app
