// Keeps the window's list in its recovery file two seconds after the last change (the list,
// its edits, the options, a save), so that a burst of changes is written once. With nothing
// unsaved (the undo stack at its clean point) there is nothing to recover, and the file goes.
#pragma once

#include "core/intake/slot_table.hpp"
#include "core/project/project_file.hpp"
#include "project/recovery_store.hpp"

#include <QObject>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>

class QUndoStack;

namespace zelk::app {

struct RecoveryHooks {
    QUndoStack* undoStack = nullptr;
    std::function<const SlotTable&()> table;
    std::function<project::Options()> options;
    /// The project open, if any; empty without one.
    std::function<std::string()> projectPath;
    std::ostream* diag = nullptr;
};

class RecoveryAutosave : public QObject {
    Q_OBJECT

  public:
    /// How long the list stays unchanged before it is written.
    static constexpr int kDelayMs = 2000;

    RecoveryAutosave(RecoveryHooks hooks, QObject* parent);

    /// Something the recovery file holds has changed: written after kDelayMs without another.
    void changed();
    /// Writes (or removes) now, without waiting.
    void saveNow();
    /// The window has closed in order: nothing of it is left to recover.
    void closed();

    const RecoveryFile& file() const { return file_; }

  private:
    RecoveryHooks hooks_;
    RecoveryFile file_;
    QTimer timer_;
};

} // namespace zelk::app
