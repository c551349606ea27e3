#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace zelk::app {

/// Asks the user where to write the MIDI file: the chosen path, or nothing when cancelled.
/// The window takes any such function, so that tests answer in place of the user.
using SaveDialog = std::function<std::optional<QString>(QWidget* parent)>;

/// The save dialog the user sees, set up but not yet shown: title "名前を付けて保存", one
/// filter for MIDI sequences, the process's current folder, default suffix "mid". Qt's own
/// dialog rather than the desktop's, so that its buttons follow the window's language.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent);

/// Shows makeSaveDialog modally.
std::optional<QString> askSavePath(QWidget* parent);

} // namespace zelk::app
