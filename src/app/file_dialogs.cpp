#include "file_dialogs.hpp"

#include "audio/sound_formats.hpp"
#include "folder_check.hpp"
#include "name_only_icon_provider.hpp"
#include "path_text.hpp"
#include "project/project_file.hpp"
#include "project/project_texts.hpp"
#include "relabel.hpp"
#include "translated_text.hpp"
#include "user_settings.hpp"
#include "window_style.hpp"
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

// Only a ".zsc" name is opened again as a project (any other would be taken for a bank), and
// Qt adds the default suffix only to a name with no suffix at all: "take.1" stays as typed.
class ProjectSaveFileDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

  protected:
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1 && !QFileInfo(chosen.constFirst()).isDir() &&
            !project::isProjectPath(pathOf(chosen.constFirst()))) {
            // Put in the name field, so that QFileDialog's own check asks before replacing it.
            // The field takes a chosen name only while it does not have the focus.
            if (QWidget* const typing = focusWidget()) {
                typing->clearFocus();
            }
            selectFile(chosen.constFirst() + QLatin1Char('.') +
                       texts::translated(texts::kProjectSuffix));
        }
        QFileDialog::accept();
    }
};

template <class Dialog = QFileDialog>
std::unique_ptr<QFileDialog> makeDialog(QWidget* parent, const QString& startFolder) {
    const QString folder = folderOrCurrent(startFolder);
    std::unique_ptr<QFileDialog> dialog = std::make_unique<Dialog>(parent, QString(), folder);
    // Also makes the dialog's widgets and its folder list, which the provider needs to exist.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    style::styleDialog(dialog.get());
    dialog->setIconProvider(&(new IconProviderHolder(dialog.get()))->provider);
    dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog->setHistory(usableOnly(dialog->history()));
    dialog->setSidebarUrls(usableOnly(dialog->sidebarUrls()));
    dialog->setDirectory(folder);
    // Its own texts follow the language by themselves, but for the side bar's names, made when
    // its places are set, and the accept button, which its button box then names in a form of
    // its own ("開く" for "開く(&O)"); both are made again once the box has done so. The title
    // and filters given here follow too.
    followLanguage(dialog.get(), [d = dialog.get()] {
        QMetaObject::invokeMethod(
            d,
            [d] {
                d->setSidebarUrls(d->sidebarUrls());
                d->setFileMode(d->fileMode());
            },
            Qt::QueuedConnection);
    });
    return dialog;
}

/// Sets the filters `compose` gives, and again at each change of language, the chosen one kept.
void setFilters(QFileDialog& dialog, const std::function<QStringList()>& compose) {
    dialog.setNameFilters(compose());
    followLanguage(&dialog, [&dialog, compose] {
        const qsizetype chosen = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
        const QStringList filters = compose();
        dialog.setNameFilters(filters);
        if (chosen >= 0 && chosen < filters.size()) {
            dialog.selectNameFilter(filters.at(chosen));
        }
    });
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

std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& startFolder,
                                            const QString& suggestedName) {
    std::unique_ptr<QFileDialog> dialog = makeDialog(parent, startFolder);
    labelled(dialog.get(), QT_TRANSLATE_NOOP("texts", "名前を付けて保存"), LabelPart::WindowTitle);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    setFilters(*dialog, [] {
        return QStringList{texts::translated(QT_TRANSLATE_NOOP("texts", "MIDIシーケンス (*.mid)"))};
    });
    dialog->setDefaultSuffix(QStringLiteral("mid"));
    if (!suggestedName.isEmpty()) {
        dialog->selectFile(suggestedName);
    }
    return dialog;
}

QString suggestedBankName(const QString& projectPath) {
    if (projectPath.isEmpty()) {
        return {};
    }
    const QString name = QFileInfo(projectPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".mid");
}

namespace {

std::optional<QString> askOnePath(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> askSavePath(QWidget* parent, const QString& startFolder,
                                   const QString& suggestedName) {
    return askOnePath(*makeSaveDialog(parent, startFolder, suggestedName));
}

std::unique_ptr<QFileDialog> makeProjectSaveDialog(QWidget* parent, const QString& startFolder) {
    std::unique_ptr<QFileDialog> dialog = makeDialog<ProjectSaveFileDialog>(parent, startFolder);
    labelled(dialog.get(), texts::kProjectSaveTitle, LabelPart::WindowTitle);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    setFilters(*dialog, [] { return QStringList{texts::translated(texts::kProjectFilter)}; });
    dialog->setDefaultSuffix(texts::translated(texts::kProjectSuffix));
    return dialog;
}

std::optional<QString> askProjectSavePath(QWidget* parent, const QString& startFolder) {
    return askOnePath(*makeProjectSaveDialog(parent, startFolder));
}

std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent, const QString& startFolder) {
    std::unique_ptr<QFileDialog> dialog = makeDialog(parent, startFolder);
    labelled(dialog.get(), texts::kOpenTitle, LabelPart::WindowTitle);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    // Everything the dialog opens first, the default: sounds, banks and projects together.
    // Each kind alone after it, before the catch-all.
    setFilters(*dialog, [] {
        const QString sounds = QString::fromStdString(readableNamePatterns());
        return QStringList{texts::translated(texts::kOpenFilterSoundsAndBanks).arg(sounds),
                           texts::translated(texts::kOpenFilterSounds).arg(sounds),
                           texts::translated(texts::kOpenFilterWav),
                           texts::translated(texts::kOpenFilterBanks),
                           texts::translated(texts::kProjectFilter),
                           texts::translated(texts::kOpenFilterAll)};
    });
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
