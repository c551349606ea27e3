#include "file_dialogs.hpp"

#include "window_texts.hpp"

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
    dialog->setDefaultSuffix(QStringLiteral("mid"));
    return dialog;
}

std::optional<QString> askSavePath(QWidget* parent) {
    const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(parent);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().constFirst();
}

std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QString::fromUtf8(texts::kOpenTitle));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(QString::fromUtf8(texts::kOpenFilter).split(QStringLiteral(";;")));
    dialog->setDirectory(QDir::currentPath());
    return dialog;
}

QStringList askOpenPaths(QWidget* parent) {
    const std::unique_ptr<QFileDialog> dialog = makeOpenDialog(parent);
    if (dialog->exec() != QDialog::Accepted) {
        return {};
    }
    return dialog->selectedFiles();
}

} // namespace zelk::app
