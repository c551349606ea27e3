// The window's send dialog, one at a time: opened at once (its ports and its bank are made as
// the window's jobs), brought forward when it is open already, asked before the window closes
// during a send. What it sends comes from a snapshot that the window takes of its list, on its own
// thread, whenever a bank is wanted.
#pragma once

#include "send/send_dialog.hpp"

#include <QObject>
#include <QPointer>
#include <ostream>

class QWidget;

namespace zelk::app {

class SendController : public QObject {
    Q_OBJECT

  public:
    /// The dialog will be a window of `owner`, its work jobs of `jobs`; its diagnostic lines go
    /// to `diag`.
    SendController(JobService& jobs, BankSnapshot snapshot, QWidget* owner, std::ostream& diag,
                   QObject* parent);
    /// Closes an open dialog: a send stops without waiting, a worker's answer is dropped.
    ~SendController() override;
    SendController(const SendController&) = delete;
    SendController& operator=(const SendController&) = delete;

    /// Creates and shows the dialog, or brings the open one forward; never blocks.
    void open();
    /// The open dialog, or nullptr.
    SendDialog* dialog() const { return dialog_; }
    /// For the window's close: with a send running, asks whether to stop it; true when nothing
    /// is being sent any more.
    bool confirmStop();

    /// How the dialogs list their ports; tests hold or fake the listing with it.
    void setPortLister(PortLister listPorts) { listPorts_ = std::move(listPorts); }

  private:
    JobService& jobs_;
    BankSnapshot snapshot_;
    QWidget* owner_;
    std::ostream& diag_;
    PortLister listPorts_;
    QPointer<SendDialog> dialog_;
};

} // namespace zelk::app
