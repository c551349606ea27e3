#include "file_dialogs.hpp"

#include "audio/sound_formats.hpp"
#include "folder_check.hpp"
#include "name_only_icon_provider.hpp"
#include "project/project_texts.hpp"
#include "user_settings.hpp"
#include "window_texts.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace zelk::app {

namespace {

const QString kLastFolderKey = QStringLiteral("dialogs/lastFolder");

QString folderOrCurrent(const QString& folder) {
    return startFolderFor(folder.isEmpty() ? QDir::currentPath() : folder, QString());
}

// The dialog's list asks its icon provider for every entry of every folder it shows; the
// provider lives as long as the dialog (deleted with it, after the list that uses it, which
// was created before it).
class IconProviderHolder : public QObject {
  public:
    explicit IconProviderHolder(QObject* parent) : QObject(parent) {}
    NameOnlyIconProvider provider;
};

// Qt keeps its own list of recently visited folders (and the side bar's places) across runs;
// one of them on /proc would be listed as soon as the dialog opens.
QStringList usableOnly(const QStringList& folders) {
    QStringList kept;
    for (const QString& folder : folders) {
        if (isUsableFolder(folder)) {
            kept.push_back(folder);
        }
    }
    return kept;
}

QList<QUrl> usableOnly(const QList<QUrl>& places) {
    QList<QUrl> kept;
    for (const QUrl& place : places) {
        // An empty local path is Qt's "Computer" entry: the list of drives, kept.
        if (!place.isLocalFile() || place.toLocalFile().isEmpty() ||
            isUsableFolder(place.toLocalFile())) {
            kept.push_back(place);
        }
    }
    return kept;
}

std::unique_ptr<QFileDialog> makeDialog(QWidget* parent, const QString& startFolder) {
    const QString folder = folderOrCurrent(startFolder);
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), folder);
    // Also makes the dialog's widgets and its folder list, which the provider needs to exist.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(&(new IconProviderHolder(dialog.get()))->provider);
    dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog->setHistory(usableOnly(dialog->history()));
    dialog->setSidebarUrls(usableOnly(dialog->sidebarUrls()));
    dialog->setDirectory(folder);
    return dialog;
}

} // namespace

QString lastFolder() {
    const QString folder = userSettings().value(kLastFolderKey).toString();
    return isUsableFolder(folder) ? folder : QString();
}

void rememberFolderOf(const QString& doneFile) {
    const QString folder = QFileInfo(doneFile).absolutePath();
    if (isUsableFolder(folder)) {
        userSettings().setValue(kLastFolderKey, folder);
    }
}

QString startFolderFor(const QString& remembered, const QString& firstSoundFile) {
    const QString soundFolder =
        firstSoundFile.isEmpty() ? QString() : QFileInfo(firstSoundFile).absolutePath();
    for (const QString& folder : {remembered, soundFolder, QDir::homePath()}) {
        if (isUsableFolder(folder)) {
            return folder;
        }
    }
    return QDir::rootPath();
}

std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& startFolder) {
    std::unique_ptr<QFileDialog> dialog = makeDialog(parent, startFolder);
    dialog->setWindowTitle(QStringLiteral("名前を付けて保存"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("MIDIシーケンス (*.mid)"));
    dialog->setDefaultSuffix(QStringLiteral("mid"));
    return dialog;
}

namespace {

std::optional<QString> askOnePath(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> askSavePath(QWidget* parent, const QString& startFolder) {
    return askOnePath(*makeSaveDialog(parent, startFolder));
}

std::unique_ptr<QFileDialog> makeProjectSaveDialog(QWidget* parent, const QString& startFolder) {
    std::unique_ptr<QFileDialog> dialog = makeDialog(parent, startFolder);
    dialog->setWindowTitle(QString::fromUtf8(texts::kProjectSaveTitle));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QString::fromUtf8(texts::kProjectFilter));
    dialog->setDefaultSuffix(QString::fromUtf8(texts::kProjectSuffix));
    return dialog;
}

std::optional<QString> askProjectSavePath(QWidget* parent, const QString& startFolder) {
    return askOnePath(*makeProjectSaveDialog(parent, startFolder));
}

std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent, const QString& startFolder) {
    std::unique_ptr<QFileDialog> dialog = makeDialog(parent, startFolder);
    dialog->setWindowTitle(QString::fromUtf8(texts::kOpenTitle));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    // Sounds and banks together first, the default: what a user adds to the list most often.
    // Projects beside them, before the catch-all.
    const QString sounds = QString::fromStdString(readableNamePatterns());
    dialog->setNameFilters(
        {QString::fromUtf8(texts::kOpenFilterSoundsAndBanks).arg(sounds),
         QString::fromUtf8(texts::kOpenFilterSounds).arg(sounds),
         QString::fromUtf8(texts::kOpenFilterWav), QString::fromUtf8(texts::kOpenFilterBanks),
         QString::fromUtf8(texts::kProjectFilter), QString::fromUtf8(texts::kOpenFilterAll)});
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
