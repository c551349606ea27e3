#include "file_dialogs.hpp"

#include "window_texts.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace zelk::app {

namespace {

QString folderOrCurrent(const QString& folder) {
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

QSettings settings() {
    return QSettings(QStringLiteral("ZelkSampleConv"), QStringLiteral("ZelkSampleConv"));
}

const QString kLastFolderKey = QStringLiteral("dialogs/lastFolder");

} // namespace

QString lastFolder() {
    const QString folder = settings().value(kLastFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolderOf(const QString& chosenFile) {
    settings().setValue(kLastFolderKey, QFileInfo(chosenFile).absolutePath());
}

std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& startFolder) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QStringLiteral("名前を付けて保存"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("MIDIシーケンス (*.mid)"));
    dialog->setDirectory(folderOrCurrent(startFolder));
    dialog->setDefaultSuffix(QStringLiteral("mid"));
    return dialog;
}

std::optional<QString> askSavePath(QWidget* parent, const QString& startFolder) {
    const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(parent, startFolder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().constFirst();
}

std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent, const QString& startFolder) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QString::fromUtf8(texts::kOpenTitle));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(QString::fromUtf8(texts::kOpenFilter).split(QStringLiteral(";;")));
    dialog->setDirectory(folderOrCurrent(startFolder));
    return dialog;
}

QStringList askOpenPaths(QWidget* parent, const QString& startFolder) {
    const std::unique_ptr<QFileDialog> dialog = makeOpenDialog(parent, startFolder);
    if (dialog->exec() != QDialog::Accepted) {
        return {};
    }
    return dialog->selectedFiles();
}

} // namespace zelk::app
