// At start: a list left by a window that did not close is offered back. The question is any
// function, so that tests answer in place of the user; the program asks with a message box.
#pragma once

#include "project/recovery_store.hpp"

#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace zelk::app {

class MainWindow;

enum class RecoveryAnswer {
    Restore,
    Discard,
    Later, ///< the box closed without an answer: asked again at the next start
};

using RecoveryQuestion = std::function<RecoveryAnswer(QWidget* parent, const LeftSession&)>;

/// The question, set up but not yet shown: when the list was kept, how many sounds it holds
/// and its project, if it had one; 復元 is the default button.
std::unique_ptr<QMessageBox> makeRecoveryQuestion(QWidget* parent, const LeftSession& session);
/// Shows makeRecoveryQuestion modally.
RecoveryAnswer askRestoreSession(QWidget* parent, const LeftSession& session);

/// Offers the newest list left in `folder` by a window that is gone. Restored, it is read as a
/// project is opened (refused as one would be, the recovery file then staying for the next
/// start) and the window shows it as unsaved; discarded, the file goes. Files of windows still
/// open are never touched. True when a restore was started.
bool offerRecovery(MainWindow& window, const RecoveryQuestion& ask = askRestoreSession,
                   const QString& folder = recoveryFolder());

} // namespace zelk::app
