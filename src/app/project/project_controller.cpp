#include "project/project_controller.hpp"

#include "document/document.hpp"
#include "path_text.hpp"
#include "project/project_saving.hpp"
#include "project/project_texts.hpp"
#include "project/recovery_texts.hpp"
#include "reason_texts.hpp"
#include "relabel.hpp"

#include <QFileInfo>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace zelk::app {

namespace {

/// The status after opening a project with slots without their sound: how many for each cause,
/// missing files first, in the words of the list's own status.
QString openedSoundlessText(const std::vector<RefusedFile>& soundless) {
    using Cause = SlotTable::Absence::Cause;
    const auto count = [&](Cause cause) {
        return std::count_if(soundless.begin(), soundless.end(), [cause](const RefusedFile& f) {
            return f.cause.value_or(Cause::Missing) == cause;
        });
    };
    const auto missing = count(Cause::Missing);
    QString text = missing > 0 ? texts::translated(texts::kStatusProjectOpenedMissing).arg(missing)
                               : texts::translated(texts::kStatusProjectOpened);
    const std::pair<Cause, texts::TextKey> others[] = {
        {Cause::Changed, texts::kStatusOpenedChanged},
        {Cause::PastEnd, texts::kStatusOpenedPastEnd},
        {Cause::NoRoom, texts::kStatusOpenedNoRoom}};
    for (const auto& [cause, sentence] : others) {
        if (const auto n = count(cause); n > 0) {
            text += texts::translated(sentence).arg(n);
        }
    }
    return text;
}

} // namespace

ProjectController::ProjectController(ProjectHooks hooks, ProjectDialogs dialogs, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), dialogs_(std::move(dialogs)),
      plainTitle_(hooks_.window->windowTitle()) {
    connect(hooks_.document, &Document::identityChanged, this, [this] { updateTitle(); });
}

const std::string& ProjectController::projectPath() const {
    return hooks_.document->projectPath();
}

QString ProjectController::projectName() const {
    return projectPath().empty() ? QString() : QFileInfo(textOf(projectPath())).completeBaseName();
}

void ProjectController::updateTitle() {
    const bool modified = hooks_.document->isModified();
    if (projectPath().empty() && !modified) {
        // An untitled list with nothing to lose keeps the window's own title.
        hooks_.window->setWindowModified(false);
        labelledBy(
            hooks_.window, [plain = plainTitle_] { return plain; }, LabelPart::WindowTitle);
        return;
    }
    // Composed again at a change of language: 無題 has a translation.
    labelledBy(
        hooks_.window,
        [untitled = projectPath().empty(), name = projectName(), plain = plainTitle_] {
            return QStringLiteral("%1[*] — %2")
                .arg(untitled ? texts::translated(texts::kUntitledProject) : name, plain);
        },
        LabelPart::WindowTitle);
    hooks_.window->setWindowModified(modified);
}

void ProjectController::status(const char* text, const QString& why) {
    hooks_.showStatus(texts::translated(text), why);
}

bool ProjectController::save() {
    if (busy_) {
        return false;
    }
    return projectPath().empty() ? saveAs() : saveTo(projectPath());
}

bool ProjectController::saveAs() {
    if (busy_) {
        return false;
    }
    const std::optional<QString> chosen =
        dialogs_.save ? dialogs_.save(hooks_.window, hooks_.dialogStartFolder()) : std::nullopt;
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    // The dialog has given the name its ".zsc" (asking before it replaced a file so named).
    const std::string path = pathOf(*chosen);
    return saveTo(path);
}

bool ProjectController::saveTo(const std::string& path) {
    try {
        project::saveProject(path, hooks_.document->asProject());
    } catch (const std::exception& e) {
        status(texts::kStatusProjectSaveFailed, failureTip(e));
        try {
            *hooks_.diag << e.what() << '\n';
            hooks_.diag->flush();
        } catch (...) {
            // The diagnostic stream itself may be what failed; the status line has the reason.
        }
        return false;
    }
    hooks_.document->markSaved(path);
    rememberFolderOf(textOf(path));
    emit projectFileUsed(path);
    status(texts::kStatusProjectSaved, texts::translated(texts::kTipProjectFile).arg(textOf(path)));
    return true;
}

bool ProjectController::confirmDiscard() {
    if (!hooks_.document->isModified()) {
        return true;
    }
    const UnsavedAnswer answer =
        dialogs_.unsaved ? dialogs_.unsaved(hooks_.window, projectName()) : UnsavedAnswer::Cancel;
    switch (answer) {
    case UnsavedAnswer::Save:
        return save();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void ProjectController::newProject() {
    if (busy_ || hooks_.resultsPending() || !confirmDiscard()) {
        return;
    }
    hooks_.document->clear();
    status(texts::kStatusNewProject);
}

void ProjectController::open(const std::string& path) {
    if (busy_) {
        return;
    }
    if (hooks_.resultsPending()) {
        // Files still being read would land after the question and be replaced unasked: they
        // go in first, as a step of their own, and the question follows (listFreed).
        openWaits_ = path;
        return;
    }
    if (!confirmDiscard()) {
        return;
    }
    busy_ = true;
    readingPath_ = path;
    emit busyChanged(true);
    status(texts::kStatusProjectReading);
    read_.reset();
    job_ = hooks_.jobs->start<ProjectReading>(
        JobKind::ReadProject,
        [path, load = loaderThrough(hooks_.pipeline)](JobContext&) {
            return readProjectForList(path, load);
        },
        [this](const JobOutcome<ProjectReading>& outcome) {
            read_ = outcome.value;
            if (outcome.failure) {
                read_->failure = outcome.failure;
            }
            readingDone();
        });
}

void ProjectController::restore(const std::string& recoveryPath, const std::string& projectPath) {
    open(recoveryPath);
    if (busy_) {
        restoring_ = true;
        restored_ = false;
        restoredProject_ = projectPath;
    }
}

void ProjectController::readingDone() {
    if (!busy_ || !read_) {
        return;
    }
    if (hooks_.resultsPending()) {
        readingWaits_ = true; // the files being read go in first; the project replaces them
        return;
    }
    const ProjectReading reading = std::move(*read_);
    read_.reset();
    takeReading(reading);
    finishBusy();
}

void ProjectController::listFreed() {
    if (openWaits_ && !hooks_.resultsPending()) {
        open(*std::exchange(openWaits_, std::nullopt));
        return;
    }
    if (readingWaits_ && !hooks_.resultsPending()) {
        readingWaits_ = false;
        readingDone();
    }
}

void ProjectController::abandon() {
    afterReading_.clear();
    openWaits_.reset();
    if (busy_) {
        // The file being read is left to its worker; nothing of it reaches the list.
        hooks_.jobs->cancel(job_);
        read_.reset();
        finishBusy();
    }
}

void ProjectController::afterReading(std::function<void()> work) {
    if (busy_) {
        afterReading_.push_back(std::move(work));
    } else {
        work();
    }
}

void ProjectController::finishBusy() {
    busy_ = false;
    readingWaits_ = false;
    emit busyChanged(false);
    if (std::exchange(restoring_, false)) {
        emit restoreEnded(restored_);
    }
    std::vector<std::function<void()>> waiting = std::exchange(afterReading_, {});
    for (const std::function<void()>& work : waiting) {
        work();
    }
}

void ProjectController::takeMoved(const ProjectReading& reading) {
    if (!reading.moved.empty() && hooks_.takeFound) {
        hooks_.takeFound(reading.moved);
    }
}

void ProjectController::takeReading(const ProjectReading& reading) {
    try {
        *hooks_.diag << reading.diagText;
        hooks_.diag->flush();
    } catch (...) {
        // Only the record is lost; the project is what the user asked for.
    }
    if (reading.failure) {
        try {
            std::rethrow_exception(reading.failure);
        } catch (const std::exception& e) {
            hooks_.showStatus(
                texts::translated(texts::kStatusProjectOpenFailed).arg(reasonText(kindOf(e))),
                failureTip(e));
        } catch (...) {
            hooks_.showStatus(texts::translated(texts::kStatusProjectOpenFailed)
                                  .arg(reasonText(ErrorKind::Other)),
                              {});
        }
        return;
    }
    const QString tip = texts::translated(texts::kTipProjectFile).arg(textOf(readingPath_));
    if (restoring_) {
        // Changes nobody saved: the list stays marked as such, under its project's name.
        restored_ = true;
        hooks_.document->replace(reading.table, reading.options, restoredProject_, false);
        takeMoved(reading);
        status(texts::kStatusSessionRestored);
        return;
    }
    hooks_.document->replace(reading.table, reading.options, readingPath_, true);
    takeMoved(reading);
    rememberFolderOf(textOf(readingPath_));
    emit projectFileUsed(readingPath_);
    if (!reading.missing.empty()) {
        // Opened, but not ready to export: say so at once, naming the files.
        hooks_.showStatus(openedSoundlessText(reading.missing), intakeTip(0, reading.missing));
        return;
    }
    hooks_.showStatus(texts::translated(texts::kStatusProjectOpened), tip);
}

} // namespace zelk::app
