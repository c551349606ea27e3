#include "project/recovery_autosave.hpp"

#include "project/project_saving.hpp"

#include <QUndoStack>
#include <exception>
#include <utility>

namespace zelk::app {

RecoveryAutosave::RecoveryAutosave(RecoveryHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { saveNow(); });
    connect(hooks_.undoStack, &QUndoStack::indexChanged, this, [this] { changed(); });
    connect(hooks_.undoStack, &QUndoStack::cleanChanged, this, [this] { changed(); });
}

void RecoveryAutosave::changed() {
    timer_.start();
}

void RecoveryAutosave::saveNow() {
    timer_.stop();
    if (hooks_.undoStack->isClean()) {
        file_.remove();
        return;
    }
    try {
        file_.write(projectOf(hooks_.table(), hooks_.options()), hooks_.projectPath());
    } catch (const std::exception& e) {
        // The list itself is unharmed; the next change tries again.
        try {
            *hooks_.diag << e.what() << '\n';
            hooks_.diag->flush();
        } catch (...) {
            // Nothing more to tell it through.
        }
    }
}

void RecoveryAutosave::closed() {
    timer_.stop();
    file_.remove();
}

} // namespace zelk::app
