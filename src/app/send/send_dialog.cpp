/*
 * Lets the user pick a MIDI port and a pace, then sends a bank and shows how far it has got. Two
 * jobs feed it, one listing ports and one preparing the bank; their ids, portsWork_ and bankWork_,
 * are 0 when nothing is in flight, and their answers go to portsListed() and bankMade(). Send
 * makes the bank afresh: startSend() sets sendPending_, bankMade() sees it and calls sendBank(),
 * which creates the sender. From then on a timer runs poll() until finish() drops the sender.
 * Texts go through labelled() and labelledBy() so that a language change can rewrite them.
 */
#include "send/send_dialog.hpp"

#include "error.hpp"
#include "relabel.hpp"
#include "send/send_texts.hpp"
#include "window_style.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <utility>

namespace zelk::app {

namespace {

using midiout::SendProgress;

constexpr int kPollMilliseconds = 50;
// The bar counts thousandths of the sending time, not bytes.
constexpr int kProgressSteps = 1000;
constexpr int kDefaultGapMilliseconds = 5;

// The values are the indices of pace_combo_'s items: the constructor's addItem() calls must keep
// this order, as pacing() and changeEvent() rely on it.
enum PaceChoice { kPaceFile = 0, kPaceCable = 1, kPaceGap = 2 };

QString u8(const char* text) {
    return texts::translated(text);
}

bool askWithMessageBox(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, u8(texts::kSendTitle), u8(texts::kSendAskStop),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    style::styleDialog(&box);
    return box.exec() == QMessageBox::Yes;
}

/// The status line for a failed send, by its kind.
const char* failureText(midiout::SendFailure failure) {
    switch (failure) {
    case midiout::SendFailure::NoMidiSystem:
        return texts::kSendFailedNoServer;
    case midiout::SendFailure::PortGone:
        return texts::kSendFailedPortGone;
    case midiout::SendFailure::CannotOpen:
        return texts::kSendFailedCannotOpen;
    case midiout::SendFailure::ServerStopped:
        return texts::kSendFailedServerStopped;
    case midiout::SendFailure::NotAnswering:
        return texts::kSendFailed;
    case midiout::SendFailure::MessageTooLong:
        return texts::kSendFailedTooLong;
    case midiout::SendFailure::Refused:
        return texts::kSendFailedRefused;
    case midiout::SendFailure::None:
    case midiout::SendFailure::Other:
        break;
    }
    return texts::kSendFailedOther;
}

} // namespace

// Rounds up to whole seconds: 61.2 s becomes 62 and reads as 1 minute 2 seconds, while exactly 60
// s is 1 minute 0 seconds.
QString sendTimeText(std::chrono::nanoseconds time) {
    const long long seconds = (time.count() + 999'999'999) / 1'000'000'000; // never "0秒" early
    if (seconds < 60) {
        return u8(texts::kSecondsText).arg(seconds);
    }
    return u8(texts::kMinutesText).arg(seconds / 60).arg(seconds % 60);
}

// Builds the widgets, connects them and then starts both jobs, so the dialog can be shown while
// ports and bank are still to come. Without a lister, listEveryPort is used.
SendDialog::SendDialog(JobService& jobs, BankSnapshot snapshot, QWidget* parent, std::ostream& diag,
                       PortLister listPorts)
    : QDialog(parent), jobs_(&jobs), diag_(diag), snapshot_(std::move(snapshot)),
      listPorts_(listPorts ? std::move(listPorts) : PortLister(listEveryPort)),
      askStop_(askWithMessageBox) {
    setObjectName("send_dialog");
    labelled(this, texts::kSendTitle, LabelPart::WindowTitle);
    style::styleDialog(this);

    port_combo_ = new QComboBox(this);
    port_combo_->setObjectName("port_combo");
    port_combo_->setMinimumContentsLength(30);
    refresh_button_ = new QPushButton(this);
    labelled(refresh_button_, texts::kSendRefresh);
    refresh_button_->setObjectName("refresh_button");
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(port_combo_, 1);
    portRow->addWidget(refresh_button_);

    pace_combo_ = new QComboBox(this);
    pace_combo_->setObjectName("pace_combo");
    pace_combo_->addItem(u8(texts::kSendPaceFile));
    pace_combo_->addItem(u8(texts::kSendPaceCable));
    pace_combo_->addItem(u8(texts::kSendPaceGap));
    gap_spin_ = new QSpinBox(this);
    gap_spin_->setObjectName("gap_spin");
    gap_spin_->setRange(
        1,
        static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(send::kMaxMinimumGap).count()));
    gap_spin_->setValue(kDefaultGapMilliseconds);
    auto* paceRow = new QHBoxLayout;
    paceRow->addWidget(pace_combo_, 1);
    paceRow->addWidget(gap_spin_);

    auto* form = new QFormLayout;
    // The captions are labels of their own rather than strings given to addRow(), so that
    // labelled() can keep them in the current language.
    for (const auto& [text, row] :
         {std::pair<const char*, QLayout*>(texts::kSendPortLabel, portRow),
          std::pair<const char*, QLayout*>(texts::kSendPaceLabel, paceRow)}) {
        auto* caption = new QLabel(this);
        labelled(caption, text);
        form->addRow(caption, row);
    }

    duration_label_ = new QLabel(this);
    duration_label_->setObjectName("duration_label");
    progress_bar_ = new QProgressBar(this);
    progress_bar_->setObjectName("progress_bar");
    progress_bar_->setRange(0, kProgressSteps);
    progress_bar_->setValue(0);
    progress_label_ = new QLabel(this);
    progress_label_->setObjectName("progress_label");
    status_label_ = new QLabel(this);
    status_label_->setObjectName("status_label");
    status_label_->setWordWrap(true);

    send_button_ = new QPushButton(this);
    labelled(send_button_, texts::kSendButton);
    send_button_->setObjectName("send_button");
    send_button_->setDefault(true);
    cancel_button_ = new QPushButton(this);
    labelled(cancel_button_, texts::kSendCancel);
    cancel_button_->setObjectName("cancel_button");
    close_button_ = new QPushButton(this);
    labelled(close_button_, texts::kSendClose);
    close_button_->setObjectName("close_button");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(send_button_);
    buttons->addWidget(cancel_button_);
    buttons->addWidget(close_button_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(duration_label_);
    layout->addWidget(progress_bar_);
    layout->addWidget(progress_label_);
    layout->addWidget(status_label_);
    layout->addLayout(buttons);

    poll_timer_ = new QTimer(this);
    poll_timer_->setInterval(kPollMilliseconds);

    connect(refresh_button_, &QPushButton::clicked, this, [this] { refreshPorts(); });
    // Connected only here: filling the combo box and setting the gap above already emit these
    // signals, and showDuration() and updateControls() need widgets made after them.
    connect(pace_combo_, &QComboBox::currentIndexChanged, this, [this] {
        showDuration();
        updateControls();
    });
    connect(gap_spin_, &QSpinBox::valueChanged, this, [this] { showDuration(); });
    connect(send_button_, &QPushButton::clicked, this, [this] { startSend(); });
    connect(cancel_button_, &QPushButton::clicked, this, [this] { stopSend(); });
    connect(close_button_, &QPushButton::clicked, this, [this] { close(); });
    connect(poll_timer_, &QTimer::timeout, this, [this] { poll(); });

    refreshPorts();
    makeBank();
    // Shown again now that both have been started: refreshPorts() showed the state before the
    // bank's job existed.
    showState();
    showDuration();
    updateControls();
}

// A sender stops as it goes, without waiting; the jobs are cancelled, and with them every
// answer still to come.
SendDialog::~SendDialog() {
    dropBankWork();
    dropPortsWork();
}

// Both answers are in and neither is being fetched again. It does not say that they are good: a
// failed bank counts as in, so callers check bankReady_ and the ports too.
bool SendDialog::isReady() const {
    return bankIn_ && portsIn_ && bankWork_ == 0 && portsWork_ == 0;
}

// Starts a fresh bank, dropping one still being made so that its answer cannot replace the newer
// one. The snapshot is taken here, on the calling thread; only prepareBank() is left to the job.
void SendDialog::makeBank() {
    dropBankWork();
    BankJob job;
    try {
        job = snapshot_();
    } catch (const std::exception& e) {
        // Treated as a bank that was made and failed, so that the status, the controls and a
        // waiting send are settled in one place.
        PreparedBank failed;
        failed.error = e.what();
        bankMade(std::move(failed));
        return;
    }
    if (jobs_ == nullptr) {
        return;
    }
    bankWork_ = jobs_->start<PreparedBank>(
        JobKind::MakeSendBank, [job = std::move(job)](JobContext&) { return prepareBank(job); },
        [this](const JobOutcome<PreparedBank>& outcome) {
            // Cleared first: bankMade() can end in showState() and updateControls(), which would
            // otherwise still see a bank being made.
            bankWork_ = 0;
            bankMade(outcome.value);
        });
}

void SendDialog::dropBankWork() {
    if (bankWork_ != 0 && jobs_ != nullptr) {
        jobs_->cancel(bankWork_);
    }
    bankWork_ = 0;
}

void SendDialog::dropPortsWork() {
    if (portsWork_ != 0 && jobs_ != nullptr) {
        jobs_->cancel(portsWork_);
    }
    portsWork_ = 0;
}

void SendDialog::bankMade(PreparedBank prepared) {
    diag_ << prepared.diagText;
    bankIn_ = true;
    bankReady_ = prepared.built;
    if (prepared.built) {
        messages_ = std::move(prepared.messages);
        bankDetail_.clear();
    } else {
        diag_ << prepared.error << '\n';
        messages_.clear();
        bankDetail_ = QString::fromStdString(prepared.error);
    }
    diag_.flush();
    showDuration();
    if (sendPending_) {
        sendPending_ = false;
        // With a send waiting, sendBank() sets status and controls itself; a failed bank falls
        // through, and the failure shows.
        if (bankReady_) {
            sendBank();
            return;
        }
    }
    showState();
    updateControls();
}

send::Pacing SendDialog::pacing() const {
    switch (pace_combo_->currentIndex()) {
    case kPaceCable:
        return send::Pacing::cable();
    case kPaceGap:
        return send::Pacing::minimumGap(std::chrono::milliseconds(gap_spin_->value()));
    default:
        return send::Pacing::file();
    }
}

void SendDialog::refreshPorts() {
    if (isSending()) {
        return;
    }
    dropPortsWork();
    if (jobs_ == nullptr) {
        return;
    }
    // Listing may wait seconds for a MIDI system that does not answer: never on this thread.
    portsWork_ = jobs_->start<midiout::PortList>(
        JobKind::ListPorts, [list = listPorts_](JobContext&) { return listPortsOf(list); },
        [this](const JobOutcome<midiout::PortList>& outcome) {
            portsWork_ = 0;
            portsListed(outcome.value);
        });
    showState();
    updateControls();
}

void SendDialog::portsListed(const midiout::PortList& list) {
    // Read before clear() loses it. The choice is remembered by port name, since indices may shift
    // between listings; a name that is gone leaves the first port selected.
    const QString chosen = port_combo_->currentData().toString();
    ports_ = list.ports;
    portsUnavailable_ = list.unavailable;
    portsIn_ = true;
    port_combo_->clear();
    // Added in the order of ports_, as startSend() uses the combo box's index to pick from it.
    for (const midiout::Port& port : ports_) {
        const QString name = QString::fromStdString(port.name);
        port_combo_->addItem(name + " (" + QString::fromStdString(midiout::apiName(port.api)) + ")",
                             name);
    }
    const int again = port_combo_->findData(chosen);
    if (again >= 0) {
        port_combo_->setCurrentIndex(again);
    }
    for (const std::string& why : list.unavailable) {
        diag_ << why << '\n';
    }
    diag_.flush();
    showState();
    updateControls();
}

void SendDialog::showState() {
    if (isSending()) {
        return;
    }
    // Work in progress comes before results, and a failed bank before missing ports: with both
    // wrong, only the bank's failure shows.
    if (bankWork_ != 0 && portsWork_ != 0) {
        setStatus(texts::kSendPreparing);
    } else if (bankWork_ != 0) {
        setStatus(texts::kSendMakingBank);
    } else if (portsWork_ != 0) {
        setStatus(texts::kSendListingPorts);
    } else if (!bankReady_) {
        setStatus(texts::kSendBankFailed, bankDetail_);
    } else if (ports_.empty()) {
        QStringList why;
        for (const std::string& line : portsUnavailable_) {
            why << QString::fromStdString(line);
        }
        setStatus(texts::kSendNoPort, why.join('\n'));
    } else {
        setStatus(texts::kSendReady);
    }
}

void SendDialog::showDuration() {
    if (!bankReady_) {
        labelledBy(duration_label_, {});
        return;
    }
    const send::SendSchedule schedule = send::scheduleSend(messages_, pacing());
    // Only the duration is captured, so a change of language composes the text again without
    // making another schedule.
    labelledBy(duration_label_, [duration = schedule.duration] {
        return u8(texts::kSendDuration).arg(sendTimeText(duration));
    });
}

void SendDialog::updateControls() {
    const bool sending = isSending();
    port_combo_->setEnabled(!sending);
    refresh_button_->setEnabled(!sending && portsWork_ == 0);
    pace_combo_->setEnabled(!sending);
    gap_spin_->setEnabled(!sending && pace_combo_->currentIndex() == kPaceGap);
    send_button_->setEnabled(!sending && isReady() && bankReady_ && !ports_.empty());
    cancel_button_->setEnabled(sending);
    if (bankWork_ != 0 || portsWork_ != 0) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void SendDialog::setStatus(const char* text, const QString& detail) {
    labelled(status_label_, text);
    // Replaced with each status, so that an earlier failure's detail does not stay behind.
    status_label_->setToolTip(detail);
}

void SendDialog::startSend() {
    const int index = port_combo_->currentIndex();
    if (isSending() || !isReady() || !bankReady_ || index < 0 ||
        index >= static_cast<int>(ports_.size())) {
        return;
    }
    // What is sent is the list as it is now, not as it was when the dialog opened.
    sendPort_ = ports_[static_cast<std::size_t>(index)];
    // Set before makeBank(): a snapshot that throws calls bankMade() before makeBank() returns,
    // and the flag must be there for it to clear.
    sendPending_ = true;
    progress_bar_->setValue(0);
    labelledBy(progress_label_, {});
    // Also before makeBank(), or it would overwrite the failure such a snapshot shows.
    setStatus(texts::kSendMakingBank);
    makeBank();
    updateControls();
}

void SendDialog::sendBank() {
    auto schedule = std::make_shared<send::SendSchedule>(send::scheduleSend(messages_, pacing()));
    // Kept for showSent(), and read now because schedule is given away on the next line.
    sendingBytes_ = schedule->totalBytes;
    sender_ = std::make_unique<midiout::ScheduleSender>(std::move(schedule), sendPort_);
    setStatus(texts::kSendSending);
    updateControls();
    poll_timer_->start();
    poll();
}

void SendDialog::stopSend() {
    if (sendPending_) {
        // Nothing has gone out yet: the bank being made is dropped.
        sendPending_ = false;
        // messages_ and bankReady_ still hold the previous bank, so another send can be started.
        dropBankWork();
        setStatus(texts::kSendStopped);
        updateControls();
        return;
    }
    if (sender_ == nullptr) {
        return;
    }
    // Between two messages the worker stops at once, but closing its port may take a second
    // more: the dialog does not wait for that, the dropped sender finishes on its own.
    sender_->stop();
    SendProgress progress = sender_->progress();
    // The worker may not have ended yet, so its state can still read as running, which finish()
    // would take for a failure. A send that ended before the stop keeps its real result.
    if (!progress.finished()) {
        progress.state = SendProgress::State::Stopped;
    }
    finish(progress);
}

void SendDialog::poll() {
    if (sender_ == nullptr) {
        return;
    }
    const SendProgress progress = sender_->progress();
    if (progress.finished()) {
        finish(progress);
        return;
    }
    // By time, not bytes: the play commands at the end are few bytes a second apart.
    const auto total = progress.elapsed + progress.timeLeft;
    // 3 s gone and 9 s left give 0.25, which is 250 of 1000 steps. A total of 0 counts as nothing
    // done, which avoids dividing by it.
    const double done = total.count() <= 0 ? 0.0
                                           : static_cast<double>(progress.elapsed.count()) /
                                                 static_cast<double>(total.count());
    progress_bar_->setValue(static_cast<int>(done * kProgressSteps));
    showSent(progress.bytesSent, progress.timeLeft);
}

void SendDialog::finish(const SendProgress& progress) {
    // progress is the caller's own copy, so it stays valid once the sender is dropped.
    poll_timer_->stop();
    sender_.reset(); // returns at once; a worker still closing its port ends by itself
    switch (progress.state) {
    case SendProgress::State::Done:
        progress_bar_->setValue(kProgressSteps);
        showSent(progress.bytesSent, std::chrono::nanoseconds{0});
        setStatus(texts::kSendDone);
        break;
    case SendProgress::State::Stopped:
        showSent(progress.bytesSent);
        setStatus(texts::kSendStopped);
        break;
    // Taken for a state other than Done and Stopped: the kind of failure picks the text, and the
    // error itself goes to the tooltip and the diagnostic lines.
    default:
        diag_ << progress.error << '\n' << std::flush;
        showSent(progress.bytesSent);
        setStatus(failureText(progress.failure), QString::fromStdString(progress.error));
        break;
    }
    updateControls();
}

// Without left, only the byte counts are shown. The figures are captured by value, so the text
// keeps them when it is composed again in another language.
void SendDialog::showSent(std::uint64_t bytesSent, std::optional<std::chrono::nanoseconds> left) {
    labelledBy(progress_label_, [bytesSent, total = sendingBytes_, left] {
        return left ? u8(texts::kSendProgress).arg(bytesSent).arg(total).arg(sendTimeText(*left))
                    : u8(texts::kSendSentBytes).arg(bytesSent).arg(total);
    });
}

void SendDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        relabelAll(this);
        // Items of a combo box are no QObjects, so relabelAll() cannot reach them. Rewriting them
        // in place keeps the chosen index.
        for (const auto& [index, text] :
             {std::pair<int, const char*>(kPaceFile, texts::kSendPaceFile),
              std::pair<int, const char*>(kPaceCable, texts::kSendPaceCable),
              std::pair<int, const char*>(kPaceGap, texts::kSendPaceGap)}) {
            pace_combo_->setItemText(index, u8(text));
        }
    }
}

bool SendDialog::confirmStop() {
    if (!isSending()) {
        return true;
    }
    // The message box runs its own event loop, so the send goes on and may end by itself
    // meanwhile; stopSend() then finds no sender and does nothing.
    if (!askStop_(this)) {
        return false;
    }
    stopSend();
    return true;
}

void SendDialog::closeEvent(QCloseEvent* event) {
    if (!confirmStop()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent() calls reject() on a visible dialog, which runs confirmStop() again; a
    // send has been stopped by then, so there is no second question.
    QDialog::closeEvent(event);
}

void SendDialog::reject() {
    // Escape and the window's close button ask first too.
    if (confirmStop()) {
        QDialog::reject();
    }
}

} // namespace zelk::app
