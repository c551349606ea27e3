/*
 * Keeps at most one send dialog and passes the window's close question on to it.
 */
#include "send/send_controller.hpp"

#include <QWidget>
#include <utility>

namespace zelk::app {

SendController::SendController(JobService& jobs, BankSnapshot snapshot, QWidget* owner,
                               std::ostream& diag, QObject* parent)
    : QObject(parent), jobs_(jobs), snapshot_(std::move(snapshot)), owner_(owner), diag_(diag) {}

SendController::~SendController() {
    delete dialog_.data();
}

void SendController::open() {
    if (dialog_ != nullptr) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    dialog_ = new SendDialog(jobs_, snapshot_, owner_, diag_, listPorts_);
    // Closing deletes the dialog, which sets the QPointer dialog_ to null, so the next open()
    // makes a new one.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->show();
}

bool SendController::confirmStop() {
    return dialog_ == nullptr || dialog_->confirmStop();
}

} // namespace zelk::app
