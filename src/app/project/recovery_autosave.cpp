#include "project/recovery_autosave.hpp"

#include "document/document.hpp"

#include <QUndoStack>
#include <exception>
#include <utility>

namespace zelk::app {

RecoveryAutosave::RecoveryAutosave(RecoveryHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { saveNow(); });
    QUndoStack* const stack = hooks_.document->undoStack();
    connect(stack, &QUndoStack::indexChanged, this, [this] { changed(); });
    connect(stack, &QUndoStack::cleanChanged, this, [this] { changed(); });
    // An edit joined to the step before leaves the undo index where it was.
    connect(hooks_.document, &Document::changed, this, [this] { changed(); });
}

void RecoveryAutosave::changed() {
    timer_.start();
}

void RecoveryAutosave::saveNow() {
    timer_.stop();
    if (!hooks_.document->isModified()) {
        file_.remove();
        return;
    }
    try {
        file_.write(hooks_.document->asProject(), hooks_.document->projectPath());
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
