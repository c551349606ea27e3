// The send dialog: sends a bank straight to the synthesizer through a MIDI port, paced, with
// progress and a way to stop. It takes the bank from a function given to it, so it works (and is
// tested) without the main window; the window hands it the bank its export would write.
//
// It shows at once: the ports are listed and the bank is made on workers, and the status line
// says so meanwhile. The bank is made again when 送信 is pressed, from the list as it is then.
#pragma once

#include "core/send/send_schedule.hpp"
#include "jobs/job_service.hpp"
#include "midiout/midi_ports.hpp"
#include "midiout/schedule_sender.hpp"
#include "send/send_preparation.hpp"

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace zelk::app {

/// Asks whether a running send is to be stopped; true for yes.
using StopQuestion = std::function<bool(QWidget* parent)>;

class SendDialog : public QDialog {
    Q_OBJECT

  public:
    /// Takes a snapshot and starts making its bank and listing the ports (through `listPorts`,
    /// every MIDI system's when empty), both as jobs of `jobs`; returns at once. Diagnostic
    /// lines (the bank job's, why a bank could not be built, why a send failed) go to `diag`.
    SendDialog(JobService& jobs, BankSnapshot snapshot, QWidget* parent = nullptr,
               std::ostream& diag = std::cout, PortLister listPorts = {});
    /// Stops a running send (between two messages) without asking, and without waiting; its
    /// jobs still running are cancelled, left to end by themselves.
    ~SendDialog() override;

    /// The ports are listed and the bank has been made (or has failed), and no worker runs.
    bool isReady() const;
    /// From 送信 until the send ends: while the bank is made again, then while it goes out.
    bool isSending() const { return sendPending_ || sender_ != nullptr; }
    /// With a send running, asks whether to stop it and stops it on yes, at once (nothing waits
    /// on the sending thread); true when no send runs any more.
    bool confirmStop();
    void setStopQuestion(StopQuestion question) { askStop_ = std::move(question); }
    /// Lists the MIDI output ports again on a worker, keeping the chosen one where it is still
    /// there. Not during a send.
    void refreshPorts();
    /// The pacing the controls choose.
    send::Pacing pacing() const;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    /// Takes a snapshot and makes its bank on a worker, dropping one still being made.
    void makeBank();
    void dropBankWork();
    void dropPortsWork();
    void bankMade(PreparedBank prepared);
    void portsListed(const midiout::PortList& list);
    /// The status line when no send is shown: what is being prepared, or what stands in the way.
    void showState();
    void showDuration();
    void updateControls();
    /// 送信: the bank is made again, from what is to be sent now; sendBank() follows.
    void startSend();
    void sendBank();
    void stopSend();
    void poll();
    /// Ends the send shown: the status line says how, with the English detail as its tooltip.
    void finish(const midiout::SendProgress& progress);
    void setStatus(const char* text, const QString& detail = {});
    /// The progress line: bytes sent of the bank's, with the time left while one is given.
    void showSent(std::uint64_t bytesSent,
                  std::optional<std::chrono::nanoseconds> left = std::nullopt);

    /// Guarded: the window's service may go before a dialog that outlives it on its way out.
    QPointer<JobService> jobs_;
    std::ostream& diag_;
    BankSnapshot snapshot_;
    PortLister listPorts_;
    /// The jobs running, if any (0 for none); each is dropped, with its answer, by cancelling.
    JobService::JobId bankWork_ = 0;
    JobService::JobId portsWork_ = 0;
    bool bankIn_ = false;  ///< a bank has been made or has failed
    bool portsIn_ = false; ///< the ports have been listed
    std::vector<send::FileMessage> messages_;
    bool bankReady_ = false;
    QString bankDetail_; ///< why the bank could not be built, in English
    std::vector<midiout::Port> ports_;
    std::vector<std::string> portsUnavailable_; ///< why a MIDI system gave no ports
    /// 送信 was pressed and the bank is being made again, for this port.
    bool sendPending_ = false;
    midiout::Port sendPort_;
    std::unique_ptr<midiout::ScheduleSender> sender_;
    std::uint64_t sendingBytes_ = 0;
    StopQuestion askStop_;

    QComboBox* port_combo_ = nullptr;
    QPushButton* refresh_button_ = nullptr;
    QComboBox* pace_combo_ = nullptr;
    QSpinBox* gap_spin_ = nullptr;
    QLabel* duration_label_ = nullptr;
    QProgressBar* progress_bar_ = nullptr;
    QLabel* progress_label_ = nullptr;
    QLabel* status_label_ = nullptr;
    QPushButton* send_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QTimer* poll_timer_ = nullptr;
};

/// "約12秒"-style text of a time: seconds under a minute, else minutes and seconds.
QString sendTimeText(std::chrono::nanoseconds time);

} // namespace zelk::app
