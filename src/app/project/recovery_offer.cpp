/*
 * Turns a session left on disk into a question and acts on the answer. offerRecovery takes the
 * newest free session, already locked, and hands it to the question function, by default
 * askRestoreSession. Discarding deletes it at once, while restoring only starts here and finishes
 * in a handler of the project controller's restoreEnded signal. The session object carries the
 * lock, so how long it lives decides how long other windows are kept off the file.
 */
#include "project/recovery_offer.hpp"

#include "main_window.hpp"
#include "path_text.hpp"
#include "project/project_controller.hpp"
#include "project/recovery_autosave.hpp"
#include "project/recovery_texts.hpp"
#include "window_style.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace zelk::app {

std::unique_ptr<QMessageBox> makeRecoveryQuestion(QWidget* parent, const LeftSession& session) {
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Question, texts::translated(texts::kRecoveryTitle),
        texts::translated(texts::kRecoveryQuestion), QMessageBox::NoButton, parent);
    box->setObjectName("recovery_question");
    style::styleDialog(box.get());
    // Both values go in through one arg call, which replaces %1 and %2 in a single pass. The
    // project text below is filled in before it is appended, so a percent sign in a path is not
    // taken for a placeholder.
    QString details = texts::translated(texts::kRecoveryDetails)
                          .arg(session.savedAt.toLocalTime().toString(
                                   texts::translated(texts::kRecoveryTimeFormat)),
                               QString::number(session.soundCount));
    if (!session.projectPath.empty()) {
        details += texts::translated(texts::kRecoveryProject).arg(textOf(session.projectPath));
    }
    box->setInformativeText(details);
    QPushButton* restore =
        box->addButton(texts::translated(texts::kRecoveryRestore), QMessageBox::YesRole);
    restore->setObjectName("recovery_restore");
    box->addButton(texts::translated(texts::kRecoveryDiscard), QMessageBox::NoRole)
        ->setObjectName("recovery_discard");
    box->setDefaultButton(restore);
    return box;
}

RecoveryAnswer askRestoreSession(QWidget* parent, const LeftSession& session) {
    const std::unique_ptr<QMessageBox> box = makeRecoveryQuestion(parent, session);
    box->exec();
    const QAbstractButton* clicked = box->clickedButton();
    if (clicked == nullptr) {
        return RecoveryAnswer::Later;
    }
    // The role tells the answer, because exec's return value is opaque for buttons added with
    // custom texts. The cast is needed since buttonRole takes a non-const pointer.
    switch (box->buttonRole(const_cast<QAbstractButton*>(clicked))) {
    case QMessageBox::YesRole:
        return RecoveryAnswer::Restore;
    case QMessageBox::NoRole:
        return RecoveryAnswer::Discard;
    default:
        break;
    }
    return RecoveryAnswer::Later;
}

bool offerRecovery(MainWindow& window, const RecoveryQuestion& ask, const QString& folder) {
    std::optional<LeftSession> left = findLeftSession(folder);
    if (!left) {
        return false;
    }
    switch (ask(&window, *left)) {
    case RecoveryAnswer::Discard:
        left->remove();
        return false;
    case RecoveryAnswer::Later:
        return false; // the lock goes with `left`; the file waits
    case RecoveryAnswer::Restore:
        break;
    }
    // Shared ownership lets the session, and with it the lock, outlive this function until the
    // restore has ended.
    auto session = std::make_shared<LeftSession>(std::move(*left));
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&window.project(), &ProjectController::restoreEnded, &window,
                                   [session, connection, &window](bool restored) {
                                       // One restore is awaited, so the handler disconnects itself
                                       // first; a later restoreEnded would otherwise act on this
                                       // old session again.
                                       QObject::disconnect(*connection);
                                       if (restored) {
                                           // The window's own file holds the list before the old
                                           // one goes.
                                           window.recovery().saveNow();
                                           session->remove();
                                       } else {
                                           // The file stays, and the freed lock lets a later
                                           // search find it.
                                           session->lock->unlock();
                                       }
                                   });
    // Called after the connection is made, so that a restoreEnded emitted during the call is
    // caught too.
    window.project().restore(pathOf(session->projectFile), session->projectPath);
    return true;
}

} // namespace zelk::app
