// The send dialog opens at once: its ports are listed and its bank is made on workers, held here
// by gates, while the window's thread goes on. A dialog (or its controller) that goes while a
// worker runs drops the worker's answer. No MIDI system is touched: the ports are made up, and
// no send gets as far as opening one.
#include "error.hpp"
#include "offscreen_test_main.hpp"
#include "send/send_controller.hpp"
#include "send/send_dialog.hpp"
#include "send_test_bank.hpp"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>

namespace {

using zelk::app::BankJob;
using zelk::app::BankSnapshot;
using zelk::app::JobKind;
using zelk::app::PortLister;
using zelk::app::SendController;
using zelk::app::SendDialog;
using Bytes = std::vector<std::uint8_t>;

const QString kReady = QStringLiteral("「送信」を押すとシンセへの送信を開始します。");
const QString kPreparing = QStringLiteral("送信の準備中です…");
const QString kListingPorts = QStringLiteral("MIDIポートを確認中です…");
const QString kMakingBank = QStringLiteral("送信するデータを作成中です…");
const QString kBankFailed =
    QStringLiteral("何らかの理由で送信するデータを作成できません。再度試して下さい。");
const QString kStopped = QStringLiteral("送信を中止しました。シンセへの登録は完了していません。");

/// Holds the workers that pass it until it is released. Shared with them, so that a worker
/// waking after the test has moved on still finds it.
class Gate {
  public:
    void pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        // Bounded only so that a dialog that waited on its own thread fails instead of hanging.
        opened_.wait_for(lock, std::chrono::seconds(60), [this] { return open_; });
        ++passed_;
    }
    void release() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    int waiting() const {
        const std::lock_guard lock(mutex_);
        return waiting_;
    }
    int passed() const {
        const std::lock_guard lock(mutex_);
        return passed_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int waiting_ = 0;
    int passed_ = 0;
};

/// A gate that the test releases at its end at the latest, so that no worker stays held.
std::shared_ptr<Gate> closedGate(std::vector<std::shared_ptr<Gate>>& toRelease) {
    toRelease.push_back(std::make_shared<Gate>());
    return toRelease.back();
}

Bytes smallBank() {
    return zelktest::sendTestBank(1000, 1, true, false);
}

/// Jobs that make a small bank at once.
BankSnapshot freeBank() {
    return [] { return BankJob([](std::ostream&) { return smallBank(); }); };
}

/// Jobs that wait at `gate` first, then make a small bank and say so in their own lines.
BankSnapshot heldBank(std::shared_ptr<Gate> gate) {
    return [gate] {
        return BankJob([gate](std::ostream& diag) {
            gate->pass();
            diag << "held bank made\n";
            return smallBank();
        });
    };
}

/// One made-up port, listed once `gate` lets the lister through; a null gate holds nothing.
PortLister heldPorts(std::shared_ptr<Gate> gate) {
    return [gate] {
        if (gate != nullptr) {
            gate->pass();
        }
        zelk::midiout::PortList list;
        list.ports.push_back({0, "made_up:in", zelk::midiout::Api::Jack});
        list.unavailable.push_back("held port line");
        return list;
    };
}

template <typename T> T* child(QWidget* dialog, const char* name) {
    T* widget = dialog->findChild<T*>(name);
    if (widget == nullptr) {
        qFatal("no widget %s", name);
    }
    return widget;
}

QString status(SendDialog& dialog) {
    return child<QLabel>(&dialog, "status_label")->text();
}

bool sendEnabled(SendDialog& dialog) {
    return child<QPushButton>(&dialog, "send_button")->isEnabled();
}

/// The window's thread handles events: a queued call comes through.
bool eventLoopRuns() {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    return QTest::qWaitFor([&] { return ran; }, 5000);
}

class SendPreparationTest : public QObject {
    Q_OBJECT

    /// The window\'s job service, as the dialogs\' work runs on it there.
    zelk::app::JobService jobs_{std::cerr, nullptr};

  private slots:
    void opensAtOnceWhileItsPortsAndBankAreMade() {
        std::vector<std::shared_ptr<Gate>> gates;
        const auto releaseAll = qScopeGuard([&] {
            for (const auto& gate : gates) {
                gate->release();
            }
        });
        const auto bankGate = closedGate(gates);
        const auto portsGate = closedGate(gates);
        std::ostringstream diag;
        int snapshots = 0;
        const BankSnapshot held = heldBank(bankGate);
        SendController controller(
            jobs_,
            [&] {
                ++snapshots;
                return held();
            },
            nullptr, diag, nullptr);
        controller.setPortLister(heldPorts(portsGate));
        controller.open();

        SendDialog* dialog = controller.dialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        // Both workers are held, and the window's thread goes on meanwhile.
        QTRY_VERIFY(bankGate->waiting() == 1 && portsGate->waiting() == 1);
        QVERIFY(eventLoopRuns());
        // They are the window's jobs, shown in the dialog rather than by the busy cursor.
        QVERIFY(jobs_.isBusy(JobKind::MakeSendBank) && jobs_.isBusy(JobKind::ListPorts));
        QVERIFY(!jobs_.isBusy());
        QVERIFY(!dialog->isReady());
        QCOMPARE(status(*dialog), kPreparing);
        QVERIFY(!sendEnabled(*dialog));
        QVERIFY(!child<QPushButton>(dialog, "refresh_button")->isEnabled());
        QVERIFY(child<QLabel>(dialog, "duration_label")->text().isEmpty());
        // Opening again brings the same dialog forward, with no new snapshot.
        controller.open();
        QCOMPARE(controller.dialog(), dialog);
        QCOMPARE(snapshots, 1);

        bankGate->release();
        QTRY_COMPARE(status(*dialog), kListingPorts);
        QVERIFY(!dialog->isReady());
        QVERIFY(!sendEnabled(*dialog));
        QVERIFY(!child<QLabel>(dialog, "duration_label")->text().isEmpty());
        QVERIFY(diag.str().find("held bank made") != std::string::npos);

        portsGate->release();
        QTRY_VERIFY(dialog->isReady());
        QCOMPARE(status(*dialog), kReady);
        QVERIFY(sendEnabled(*dialog));
        QCOMPARE(child<QComboBox>(dialog, "port_combo")->count(), 1);
        QVERIFY(diag.str().find("held port line") != std::string::npos);
        QVERIFY(controller.confirmStop());
    }

    // 更新 lists on a worker too; the port chosen stays chosen.
    void refreshListsThePortsOnAWorker() {
        std::vector<std::shared_ptr<Gate>> gates;
        const auto releaseAll = qScopeGuard([&] {
            for (const auto& gate : gates) {
                gate->release();
            }
        });
        const auto refreshGate = closedGate(gates);
        int listings = 0;
        const PortLister firstFree = [&listings, refreshGate] {
            // Counted here, on the worker; read by the test only once the worker has ended.
            ++listings;
            return heldPorts(listings == 1 ? nullptr : refreshGate)();
        };
        std::ostringstream diag;
        SendDialog dialog(jobs_, freeBank(), nullptr, diag, firstFree);
        dialog.show();
        QTRY_VERIFY(dialog.isReady());

        QTest::mouseClick(child<QPushButton>(&dialog, "refresh_button"), Qt::LeftButton);
        QTRY_COMPARE(refreshGate->waiting(), 1);
        QVERIFY(eventLoopRuns());
        QVERIFY(!dialog.isReady());
        QCOMPARE(status(dialog), kListingPorts);
        QVERIFY(!sendEnabled(dialog));
        QVERIFY(!child<QPushButton>(&dialog, "refresh_button")->isEnabled());

        refreshGate->release();
        QTRY_VERIFY(dialog.isReady());
        QCOMPARE(listings, 2);
        QCOMPARE(status(dialog), kReady);
        QCOMPARE(child<QComboBox>(&dialog, "port_combo")->currentData().toString(),
                 QStringLiteral("made_up:in"));
    }

    // Closing the dialog, or the controller going with it, while both workers are held: nothing
    // crashes (a sanitizer build would see a touched dialog), and their answers go nowhere.
    void goingWhileWorkersRunDropsTheirAnswers_data() {
        QTest::addColumn<bool>("closeTheDialog");
        QTest::newRow("dialog closed") << true;
        QTest::newRow("controller destroyed") << false;
    }
    void goingWhileWorkersRunDropsTheirAnswers() {
        QFETCH(bool, closeTheDialog);
        std::vector<std::shared_ptr<Gate>> gates;
        const auto releaseAll = qScopeGuard([&] {
            for (const auto& gate : gates) {
                gate->release();
            }
        });
        const auto bankGate = closedGate(gates);
        const auto portsGate = closedGate(gates);
        std::ostringstream diag;
        auto controller =
            std::make_unique<SendController>(jobs_, heldBank(bankGate), nullptr, diag, nullptr);
        controller->setPortLister(heldPorts(portsGate));
        controller->open();
        QPointer<SendDialog> dialog = controller->dialog();
        QTRY_VERIFY(bankGate->waiting() == 1 && portsGate->waiting() == 1);

        if (closeTheDialog) {
            QVERIFY(dialog->close());
            QTRY_VERIFY(dialog.isNull());
            QCOMPARE(controller->dialog(), nullptr);
        } else {
            controller.reset();
            QVERIFY(dialog.isNull());
        }
        QVERIFY(!jobs_.isBusy(JobKind::MakeSendBank) && !jobs_.isBusy(JobKind::ListPorts));
        bankGate->release();
        portsGate->release();
        jobs_.waitForWorkers();
        QCOMPARE(bankGate->passed(), 1);
        QCOMPARE(portsGate->passed(), 1);
        QCOMPARE(diag.str(), std::string());
        if (controller != nullptr) {
            // The controller opens a fresh dialog afterwards.
            controller->setPortLister(heldPorts(nullptr));
            controller->open();
            QVERIFY(controller->dialog() != nullptr);
            QTRY_VERIFY(controller->dialog()->isReady());
        }
    }

    // While 送信 makes the bank again, the send has begun: closing asks first, 中止 stops it,
    // and the bank made after the stop is never sent.
    void stoppingWhileTheBankIsMadeAgainSendsNothing() {
        std::vector<std::shared_ptr<Gate>> gates;
        const auto releaseAll = qScopeGuard([&] {
            for (const auto& gate : gates) {
                gate->release();
            }
        });
        const auto sendGate = closedGate(gates);
        int snapshots = 0;
        const BankSnapshot openFreeSendHeld = [&] {
            ++snapshots;
            if (snapshots == 1) {
                return freeBank()();
            }
            return heldBank(sendGate)();
        };
        std::ostringstream diag;
        SendDialog dialog(jobs_, openFreeSendHeld, nullptr, diag, heldPorts(nullptr));
        dialog.show();
        QTRY_VERIFY(dialog.isReady());

        QTest::mouseClick(child<QPushButton>(&dialog, "send_button"), Qt::LeftButton);
        QCOMPARE(snapshots, 2);
        QVERIFY(dialog.isSending());
        QCOMPARE(status(dialog), kMakingBank);
        QVERIFY(!sendEnabled(dialog));
        QVERIFY(child<QPushButton>(&dialog, "cancel_button")->isEnabled());
        QTRY_COMPARE(sendGate->waiting(), 1);

        int asked = 0;
        dialog.setStopQuestion([&](QWidget*) {
            ++asked;
            return false;
        });
        QVERIFY(!dialog.close());
        QCOMPARE(asked, 1);
        QVERIFY(dialog.isSending());

        QTest::mouseClick(child<QPushButton>(&dialog, "cancel_button"), Qt::LeftButton);
        QVERIFY(!dialog.isSending());
        QCOMPARE(status(dialog), kStopped);
        QVERIFY(sendEnabled(dialog));
        sendGate->release();
        jobs_.waitForWorkers();
        QCOMPARE(sendGate->passed(), 1);
        QVERIFY(!dialog.isSending());
        QCOMPARE(status(dialog), kStopped);
        QVERIFY(diag.str().find("held bank made") == std::string::npos);
    }

    // The list may have gone bad since the dialog opened (a file removed): 送信 says so as an
    // opening would, and offers no send of the older bank.
    void bankThatFailsWhenSendIsPressedIsSaidSo() {
        int snapshots = 0;
        const BankSnapshot goesBad = [&] {
            ++snapshots;
            if (snapshots == 1) {
                return freeBank()();
            }
            return BankJob([](std::ostream&) -> Bytes { throw zelk::Error("b.wav: gone"); });
        };
        std::ostringstream diag;
        SendDialog dialog(jobs_, goesBad, nullptr, diag, heldPorts(nullptr));
        dialog.show();
        QTRY_VERIFY(dialog.isReady());
        QVERIFY(!child<QLabel>(&dialog, "duration_label")->text().isEmpty());

        QTest::mouseClick(child<QPushButton>(&dialog, "send_button"), Qt::LeftButton);
        QTRY_VERIFY(!dialog.isSending());
        QVERIFY(dialog.isReady());
        QCOMPARE(status(dialog), kBankFailed);
        QCOMPARE(child<QLabel>(&dialog, "status_label")->toolTip(), QStringLiteral("b.wav: gone"));
        QVERIFY(!sendEnabled(dialog));
        QVERIFY(child<QLabel>(&dialog, "duration_label")->text().isEmpty());
        QVERIFY(diag.str().find("b.wav: gone") != std::string::npos);
    }
};

} // namespace

ZELK_WINDOW_TEST_MAIN(SendPreparationTest)
#include "test_send_preparation.moc"
