/*
 * Builds a save dialog for a MIDI file and, in askSavePath(), runs it modally and turns its
 * outcome into a path or nothing.
 */
#include "save_dialog.hpp"

#include <QDir>
#include <QFileDialog>

namespace zelk::app {

std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QStringLiteral("名前を付けて保存"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("MIDIシーケンス (*.mid)"));
    dialog->setDirectory(QDir::currentPath());
    // Qt adds this to a name typed without a suffix: "song" comes back as "song.mid".
    dialog->setDefaultSuffix(QStringLiteral("mid"));
    return dialog;
}

std::optional<QString> askSavePath(QWidget* parent) {
    const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(parent);
    // exec() blocks here until the user answers.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().constFirst();
}

} // namespace zelk::app
