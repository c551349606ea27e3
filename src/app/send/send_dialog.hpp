// The send dialog: sends a bank straight to the synthesizer through a MIDI port, paced, with
// progress and a way to stop. It takes the bank's bytes from a function given to it, so it works
// (and is tested) without the main window; the window hands it the bank its export would write.
#pragma once

#include "midiout/midi_ports.hpp"
#include "midiout/schedule_sender.hpp"
#include "send/send_schedule.hpp"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace zelk::app {

/// Makes the bank file's bytes; throws (zelk::Error) when it cannot.
using BankBuilder = std::function<std::vector<std::uint8_t>()>;
/// Asks whether a running send is to be stopped; true for yes.
using StopQuestion = std::function<bool(QWidget* parent)>;

class SendDialog : public QDialog {
    Q_OBJECT

  public:
    /// Builds the bank at once and lists the ports. Diagnostic lines (why a bank could not be
    /// built, why a send failed) go to `diag`.
    explicit SendDialog(const BankBuilder& buildBank, QWidget* parent = nullptr,
                        std::ostream& diag = std::cout);
    /// Stops a running send (between two messages) without asking, and without waiting.
    ~SendDialog() override;

    bool isSending() const { return sender_ != nullptr; }
    /// With a send running, asks whether to stop it and stops it on yes, at once (nothing waits
    /// on the sending thread); true when no send runs any more.
    bool confirmStop();
    void setStopQuestion(StopQuestion question) { askStop_ = std::move(question); }
    /// Lists the MIDI output ports again, keeping the chosen one where it is still there.
    void refreshPorts();
    /// The pacing the controls choose.
    send::Pacing pacing() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void buildBank(const BankBuilder& build);
    void showDuration();
    void updateControls();
    void startSend();
    void stopSend();
    void poll();
    /// Ends the send shown: the status line says how, with the English detail as its tooltip.
    void finish(const midiout::SendProgress& progress);
    void setStatus(const char* text, const QString& detail = {});

    std::ostream& diag_;
    std::vector<send::FileMessage> messages_;
    bool bankReady_ = false;
    QString bankDetail_; ///< why the bank could not be built, in English
    std::vector<midiout::Port> ports_;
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
