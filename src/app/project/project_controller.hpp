// Projects in the window: saving the list with its edits and options, opening one in place of
// the list (read and checked on a worker), starting anew, the window's title with the
// project's name and its modified mark, and the question before unsaved changes are lost.
// "Unsaved" is the document's word: its undo stack is marked clean when the list is saved or
// opened, and any step away from that point is a change.
#pragma once

#include "core/intake/slot_table.hpp"
#include "core/pipeline/sound_pipeline.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_slot_check.hpp"
#include "file_dialogs.hpp"
#include "jobs/job_service.hpp"
#include "project/project_reading.hpp"
#include "project/unsaved_question.hpp"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QWidget;

namespace zelk::app {

class Document;

/// The dialogs a project asks through; tests answer in place of the user.
struct ProjectDialogs {
    ProjectSaveDialog save = askProjectSavePath;
    UnsavedQuestion unsaved = askUnsavedChanges;
};

/// What the controller needs of the window.
struct ProjectHooks {
    QWidget* window = nullptr; ///< its title, and the dialogs' parent
    /// The list, its options and its project: replaced whole when a project is opened.
    Document* document = nullptr;
    /// Results of work under way are still to land on the list (files being read, silence
    /// found): an opened project waits for them, so that they cannot land on it.
    std::function<bool()> resultsPending;
    std::function<QString()> dialogStartFolder;
    std::function<void(const QString& text, const QString& why)> showStatus;
    std::shared_ptr<SoundPipeline> pipeline;
    /// Where the project is read.
    JobService* jobs = nullptr;
    std::ostream* diag = nullptr;
    /// Takes sounds found for the opened list's slots without their sound, as one step.
    std::function<void(const RelookedSlots&)> takeFound;
};

class ProjectController : public QObject {
    Q_OBJECT

  public:
    /// Takes the window's title as it is now as the one shown without a project.
    ProjectController(ProjectHooks hooks, ProjectDialogs dialogs, QObject* parent);
    ProjectController(const ProjectController&) = delete;
    ProjectController& operator=(const ProjectController&) = delete;

    /// 保存: under the project's name, asking for one the first time. True when saved.
    bool save();
    /// 名前を付けて保存…: always asks. True when saved.
    bool saveAs();
    /// 新規: an empty list and no project, once unsaved changes are saved or given up.
    void newProject();
    /// Opens the project file `path` in place of the list and the options, once unsaved
    /// changes are saved or given up; read on a worker. While dropped files are still being
    /// read, it waits for them to go in before it asks.
    void open(const std::string& path);
    /// Reads the recovery file `recoveryPath` as open() reads a project, and shows its list as
    /// unsaved changes to `projectPath` (empty: to no project). restoreEnded follows.
    void restore(const std::string& recoveryPath, const std::string& projectPath);
    /// Asks about unsaved changes, if there are any, and saves when told to. False when the
    /// user cancels (or the save fails): whatever was about to happen must not.
    bool confirmDiscard();

    /// From open() until the project is in the list or refused.
    bool isBusy() const { return busy_; }
    /// Runs `work` now, or once the project being read is in the list (drops made meanwhile
    /// land on the project, in order).
    void afterReading(std::function<void()> work);
    /// The list has stopped waiting: a project read meanwhile goes in now.
    void listFreed();
    /// Forgets a project being read: the window is closing.
    void abandon();

    /// The project's file; empty without one.
    const std::string& projectPath() const;

  signals:
    void busyChanged(bool busy);
    /// A restore() has ended; `restored` when its list is in the window.
    void restoreEnded(bool restored);
    /// The project `path` has just been saved or opened.
    void projectFileUsed(const std::string& path);

  private:
    bool saveTo(const std::string& path);
    void readingDone();
    void takeReading(const ProjectReading& reading);
    /// The bank sounds the reading found under new numbers, as a step after the opening.
    void takeMoved(const ProjectReading& reading);
    void finishBusy();
    void updateTitle();
    void status(const char* text, const QString& why = {});
    QString projectName() const;

    ProjectHooks hooks_;
    ProjectDialogs dialogs_;
    QString plainTitle_;
    std::string readingPath_;
    bool busy_ = false;
    bool readingWaits_ = false;
    bool restoring_ = false;
    bool restored_ = false;
    std::string restoredProject_;
    std::vector<std::function<void()>> afterReading_;
    JobService::JobId job_ = 0;
    /// A project to open once the files being read are in the list.
    std::optional<std::string> openWaits_;
    /// The project read, until the list is free to take it.
    std::optional<ProjectReading> read_;
};

} // namespace zelk::app
