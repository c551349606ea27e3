// Keeps the window's list in its recovery file two seconds after the last change (the list,
// its edits, the options, a save), so that a burst of changes is written once. With nothing
// unsaved (the undo stack at its clean point) there is nothing to recover, and the file goes.
#pragma once

#include "project/recovery_store.hpp"

#include <QObject>
#include <QTimer>
#include <ostream>
#include <string>

namespace zelk::app {

class Document;

struct RecoveryHooks {
    /// What is kept: the list, its options and its project, while it has unsaved changes.
    Document* document = nullptr;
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
