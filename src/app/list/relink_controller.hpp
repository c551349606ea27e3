// ファイルを探す for a missing slot: asks for a file, checks it (and the files of the same
// names beside it for the other missing slots) on a worker of its own, then relinks what still
// fits as one undo step.
#pragma once

#include "audio/sound_loader.hpp"
#include "jobs/job_service.hpp"
#include "list/relink.hpp"
#include "list/slot_table_model.hpp"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFileDialog;
class QUndoCommand;
class QWidget;

namespace zelk::app {

/// Asks for the one file a missing sound is to take, starting in `startFolder`: its path, or
/// nothing when cancelled.
using RelinkDialog =
    std::function<std::optional<QString>(QWidget* parent, const QString& startFolder)>;

/// The open dialog for one existing file of the formats the list takes, set up but not shown.
std::unique_ptr<QFileDialog> makeRelinkDialog(QWidget* parent, const QString& startFolder);
/// Shows makeRelinkDialog modally.
std::optional<QString> askRelinkPath(QWidget* parent, const QString& startFolder);

struct RelinkHooks {
    /// The list: read here, changed only through `push`.
    SlotTableModel* model = nullptr;
    /// Applies `step` as one undo step; false when it failed (the status line says why).
    std::function<bool(std::unique_ptr<QUndoCommand> step)> push;
    std::function<void(const QString& text, const QString& why)> showStatus;
    /// Decodes a WAV file (the pipeline's, shared with the rest of the window).
    SoundLoader load;
    /// The dialog's parent.
    QWidget* owner = nullptr;
    /// Where the files are checked.
    JobService* jobs = nullptr;
};

class RelinkController : public QObject {
    Q_OBJECT

  public:
    RelinkController(RelinkHooks hooks, QObject* parent);
    RelinkController(const RelinkController&) = delete;
    RelinkController& operator=(const RelinkController&) = delete;

    /// Tests answer in place of the user.
    void setDialog(RelinkDialog dialog) { dialog_ = std::move(dialog); }
    /// Asks for a file for the missing `slot`, then checks it on the worker.
    void relink(int slot);
    /// From the file chosen until its answer is decided.
    bool isBusy() const { return busy_; }

  signals:
    void busyChanged(bool busy);

  private:
    void checked(const std::vector<RelinkLook>& answers);

    RelinkHooks hooks_;
    RelinkDialog dialog_ = askRelinkPath;
    bool busy_ = false;
};

} // namespace zelk::app
