// The send dialog: sends a bank into a private JACK server where a libjack receiver stands in
// for the synthesizer, stops when asked (and asks before it closes during a send), and says so
// plainly when there is no port, no server, or the server goes away mid-send. Through the main
// window, the context-menu action sends the very bank that the export button writes. The dialog
// lists its ports and makes its bank on workers: each test waits until it is ready.
#include "core/send/send_schedule.hpp"
#include "error.hpp"
#include "jack_midi_receiver.hpp"
#include "jack_test_server.hpp"
#include "offscreen_test_main.hpp"
#include "send/send_dialog.hpp"
#include "send_test_bank.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using zelk::app::BankJob;
using zelk::app::BankSnapshot;
using zelk::app::SendDialog;
using zelktest::JackMidiReceiver;
using zelktest::JackTestServer;
using Bytes = std::vector<std::uint8_t>;

// The dialog's status lines, written out here so that a changed text shows as a failing test.
const QString kReady = QStringLiteral("「送信」を押すとシンセへの送信を開始します。");
const QString kNoPort =
    QStringLiteral("MIDIポートが見つかりません。シンセの接続とMIDIサーバーを確認して下さい。");
const QString kBankFailed =
    QStringLiteral("何らかの理由で送信するデータを作成できません。再度試して下さい。");
const QString kSending = QStringLiteral("送信中です…");
const QString kDone = QStringLiteral("送信が完了しました。");
const QString kStopped = QStringLiteral("送信を中止しました。シンセへの登録は完了していません。");
const QString kServerStopped =
    QStringLiteral("送信中にMIDIサーバーが停止しました。シンセへの登録は完了していません。");

QString progressText(SendDialog& dialog);

/// A snapshot whose every job makes `bank`.
BankSnapshot fixedBank(Bytes bank) {
    return [bank] { return BankJob([bank](std::ostream&) { return bank; }); };
}

/// Waits until the dialog has listed its ports and made its bank.
bool ready(const SendDialog& dialog) {
    return QTest::qWaitFor([&] { return dialog.isReady(); }, 10000);
}

/// After a stop or a failure no time is left to show, only how far the send got.
void expectNoTimeLeft(SendDialog& dialog) {
    QVERIFY2(!progressText(dialog).contains(QStringLiteral("残り")),
             qPrintable(progressText(dialog)));
    QVERIFY2(progressText(dialog).contains(QStringLiteral("バイト送信済み")),
             qPrintable(progressText(dialog)));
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

QString progressText(SendDialog& dialog) {
    return child<QLabel>(&dialog, "progress_label")->text();
}

void choosePort(SendDialog& dialog, const std::string& name) {
    auto* ports = child<QComboBox>(&dialog, "port_combo");
    const int index = ports->findData(QString::fromStdString(name));
    QVERIFY2(index >= 0, "the receiver's port is not listed");
    ports->setCurrentIndex(index);
}

/// Presses 送信 and waits until the bank, made again, goes out.
bool pressSend(SendDialog& dialog) {
    QTest::mouseClick(child<QPushButton>(&dialog, "send_button"), Qt::LeftButton);
    return QTest::qWaitFor([&] { return status(dialog) == kSending; }, 10000);
}

void chooseGap(SendDialog& dialog, int milliseconds) {
    child<QComboBox>(&dialog, "pace_combo")->setCurrentIndex(2);
    child<QSpinBox>(&dialog, "gap_spin")->setValue(milliseconds);
}

/// Shows the dialog and starts a send with 50 ms between messages; true once two have arrived.
bool startSlowSend(SendDialog& dialog, const JackMidiReceiver& synth) {
    dialog.show();
    if (!ready(dialog)) {
        return false;
    }
    choosePort(dialog, synth.portName());
    chooseGap(dialog, 50);
    return pressSend(dialog) && synth.waitFor(2, std::chrono::seconds(10));
}

/// Every message of `bank` arrived, whole and in order.
void expectDelivered(const JackMidiReceiver& synth, const Bytes& bank) {
    const auto expected = zelk::send::bankMessages(bank, "bank");
    QVERIFY(synth.waitFor(expected.size(), std::chrono::seconds(5)));
    const auto got = synth.messages();
    QCOMPARE(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        QVERIFY2(got[i].bytes == expected[i].bytes, qPrintable(QString("message %1").arg(i)));
    }
}

class SendDialogTest : public QObject {
    Q_OBJECT

    /// The window\'s job service, as the dialogs\' work runs on it there.
    zelk::app::JobService jobs_{std::cerr, nullptr};

  private slots:
    void withoutServerSaysThereIsNoPort() {
        qputenv("JACK_DEFAULT_SERVER", "zsctest_none_dialog");
        qputenv("JACK_NO_START_SERVER", "1");
        std::ostringstream diag;
        SendDialog dialog(jobs_, fixedBank(zelktest::sendTestBank(1000, 1, true, false)), nullptr,
                          diag);
        QVERIFY(ready(dialog));
        QCOMPARE(status(dialog), kNoPort);
        QVERIFY(child<QLabel>(&dialog, "status_label")->toolTip().contains("no server running"));
        QCOMPARE(child<QComboBox>(&dialog, "port_combo")->count(), 0);
        QVERIFY(!child<QPushButton>(&dialog, "send_button")->isEnabled());
        // The time it would take is known without any port: 8 bytes, then 137 bytes at cable pace.
        child<QComboBox>(&dialog, "pace_combo")->setCurrentIndex(1);
        QCOMPARE(child<QLabel>(&dialog, "duration_label")->text(),
                 QStringLiteral("所要時間：約1秒"));
        QVERIFY(diag.str().find("JACK: no server running") != std::string::npos);
    }

    // Whether the job on its worker or the snapshot on the window's thread cannot make it.
    void bankThatCannotBeBuiltIsSaidSo() {
        const BankSnapshot failures[] = {
            [] {
                return BankJob([](std::ostream&) -> Bytes { throw zelk::Error("a.wav: gone"); });
            },
            []() -> BankJob { throw zelk::Error("a.wav: gone"); },
        };
        for (const BankSnapshot& failing : failures) {
            std::ostringstream diag;
            SendDialog dialog(jobs_, failing, nullptr, diag);
            QVERIFY(ready(dialog));
            QCOMPARE(status(dialog), kBankFailed);
            QCOMPARE(child<QLabel>(&dialog, "status_label")->toolTip(),
                     QStringLiteral("a.wav: gone"));
            QVERIFY(!child<QPushButton>(&dialog, "send_button")->isEnabled());
            QVERIFY(diag.str().find("a.wav: gone") != std::string::npos);
        }
    }

    void timeTexts() {
        using std::chrono::milliseconds;
        QCOMPARE(zelk::app::sendTimeText(milliseconds(1)), QStringLiteral("1秒"));
        QCOMPARE(zelk::app::sendTimeText(milliseconds(59'000)), QStringLiteral("59秒"));
        QCOMPARE(zelk::app::sendTimeText(milliseconds(443'235)), QStringLiteral("7分24秒"));
    }

    void sendsEveryByteWhileTheWindowStaysResponsive() {
        JackTestServer server;
        JackMidiReceiver synth;
        const Bytes bank = zelktest::sendTestBank(128 * 20, 2, true, false);
        std::ostringstream diag;
        SendDialog dialog(jobs_, fixedBank(bank), nullptr, diag);
        dialog.show();
        QVERIFY(ready(dialog));
        QCOMPARE(status(dialog), kReady);
        choosePort(dialog, synth.portName());
        chooseGap(dialog, 10);
        QCOMPARE(child<QLabel>(&dialog, "duration_label")->text(),
                 QStringLiteral("所要時間：約1秒"));
        QTest::mouseClick(child<QPushButton>(&dialog, "send_button"), Qt::LeftButton);
        QVERIFY(dialog.isSending());
        QVERIFY(!child<QPushButton>(&dialog, "send_button")->isEnabled());
        QVERIFY(child<QPushButton>(&dialog, "cancel_button")->isEnabled());
        // The event loop runs on during the send: the progress bar moves before it ends.
        QTRY_VERIFY_WITH_TIMEOUT(
            child<QProgressBar>(&dialog, "progress_bar")->value() > 0 && dialog.isSending(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(status(dialog), kDone, 10000);
        QCOMPARE(child<QProgressBar>(&dialog, "progress_bar")->value(), 1000);
        expectDelivered(synth, bank);
    }

    void closingDuringASendAsksFirst() {
        JackTestServer server;
        JackMidiReceiver synth;
        const Bytes bank = zelktest::sendTestBank(128 * 40, 1, true, false);
        SendDialog dialog(jobs_, fixedBank(bank));
        dialog.show();
        QVERIFY(ready(dialog));
        choosePort(dialog, synth.portName());
        chooseGap(dialog, 50);
        QVERIFY(pressSend(dialog));
        QVERIFY(synth.waitFor(3, std::chrono::seconds(10)));

        int asked = 0;
        dialog.setStopQuestion([&](QWidget*) { return ++asked > 1; }); // no, then yes
        QVERIFY(!dialog.close());
        QCOMPARE(asked, 1);
        QVERIFY(dialog.isSending());
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.close());
        QCOMPARE(asked, 2);
        QVERIFY(!dialog.isSending());
        QCOMPARE(status(dialog), kStopped);

        // Stopped between two messages: what arrived is whole and in order.
        const auto expected = zelk::send::bankMessages(bank, "bank");
        QTest::qWait(200);
        const auto got = synth.messages();
        QVERIFY(got.size() < expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            QVERIFY(got[i].bytes == expected[i].bytes);
        }
    }

    void cancelButtonStops() {
        JackTestServer server;
        JackMidiReceiver synth;
        SendDialog dialog(jobs_, fixedBank(zelktest::sendTestBank(128 * 40, 1, true, false)));
        QVERIFY(startSlowSend(dialog, synth));
        QTest::mouseClick(child<QPushButton>(&dialog, "cancel_button"), Qt::LeftButton);
        QCOMPARE(status(dialog), kStopped); // at once, without waiting for the port to close
        QVERIFY(child<QPushButton>(&dialog, "send_button")->isEnabled());
        expectNoTimeLeft(dialog);
    }

    // Closing during a send never waits on the sending thread, even when that thread is stuck
    // in the MIDI system: here the server itself is stopped, so closing the port cannot finish.
    void stoppingNeverWaitsOnTheSender() {
        JackTestServer server;
        JackMidiReceiver synth;
        SendDialog dialog(jobs_, fixedBank(zelktest::sendTestBank(128 * 40, 1, true, false)));
        QVERIFY(startSlowSend(dialog, synth));
        ::kill(server.pid(), SIGSTOP);
        dialog.setStopQuestion([](QWidget*) { return true; });
        QElapsedTimer took;
        took.start();
        const bool closed = dialog.close();
        const qint64 milliseconds = took.elapsed();
        ::kill(server.pid(), SIGCONT);
        QVERIFY(closed);
        QVERIFY(!dialog.isSending());
        QCOMPARE(status(dialog), kStopped);
        // A stuck call is given up after 3 s; closing must not have waited for anything.
        // (Two seconds leave room for a loaded machine and still tell the two apart.)
        QVERIFY2(milliseconds < 2000, qPrintable(QString("closing took %1 ms").arg(milliseconds)));
    }

    // The bar follows time: while the play commands go out a second apart at the end (a few
    // bytes of the whole), it stands about halfway, not at 99 %.
    void progressBarFollowsTime() {
        JackTestServer server;
        JackMidiReceiver synth;
        const Bytes bank = zelktest::sendTestBank(128 * 4, 2, true, true);
        const auto messages = zelk::send::bankMessages(bank, "bank");
        SendDialog dialog(jobs_, fixedBank(bank));
        dialog.show();
        QVERIFY(ready(dialog));
        choosePort(dialog, synth.portName());
        chooseGap(dialog, 3);
        QVERIFY(pressSend(dialog));
        // Everything but the second play command (4 messages): a second is left of two.
        QVERIFY(synth.waitFor(messages.size() - 4, std::chrono::seconds(10)));
        QTest::qWait(150);
        QVERIFY(dialog.isSending());
        const int value = child<QProgressBar>(&dialog, "progress_bar")->value();
        QVERIFY2(value > 300 && value < 800,
                 qPrintable(QString("the bar stands at %1").arg(value)));
        QTRY_COMPARE_WITH_TIMEOUT(status(dialog), kDone, 5000);
        QCOMPARE(child<QProgressBar>(&dialog, "progress_bar")->value(), 1000);
    }

    void serverStoppedMidSendIsSaidSo() {
        auto server = std::make_unique<JackTestServer>();
        auto synth = std::make_unique<JackMidiReceiver>();
        std::ostringstream diag;
        SendDialog dialog(jobs_, fixedBank(zelktest::sendTestBank(128 * 60, 1, true, false)),
                          nullptr, diag);
        dialog.show();
        QVERIFY(ready(dialog));
        choosePort(dialog, synth->portName());
        chooseGap(dialog, 50);
        QVERIFY(pressSend(dialog));
        QVERIFY(synth->waitFor(3, std::chrono::seconds(10)));
        server->stop();
        // Said in words of its own, with the English detail in the tooltip.
        QTRY_COMPARE_WITH_TIMEOUT(status(dialog), kServerStopped, 8000);
        QVERIFY(!dialog.isSending());
        const QString tip = child<QLabel>(&dialog, "status_label")->toolTip();
        QVERIFY2(tip.contains("JACK server stopped"), qPrintable(tip));
        expectNoTimeLeft(dialog);
        synth.reset();
        // Listing again finds no server, and says so.
        QTest::mouseClick(child<QPushButton>(&dialog, "refresh_button"), Qt::LeftButton);
        QVERIFY(ready(dialog));
        QCOMPARE(status(dialog), kNoPort);
    }

    // An edit to the list made while the dialog is open is sent: 送信 takes the list as it is
    // then, and the bytes that arrive are those of that list's bank.
    void sendsTheListAsItIsWhenSendIsPressed() {
        JackTestServer server;
        JackMidiReceiver synth;
        int sounds = 1; // the list, as the snapshot reads it
        int snapshots = 0;
        SendDialog dialog(jobs_, [&] {
            ++snapshots;
            return BankJob([sounds](std::ostream&) {
                return zelktest::sendTestBank(128 * 4, sounds, true, false);
            });
        });
        dialog.show();
        QVERIFY(ready(dialog));
        QCOMPARE(snapshots, 1);
        choosePort(dialog, synth.portName());
        sounds = 3;
        QTest::mouseClick(child<QPushButton>(&dialog, "send_button"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(status(dialog), kDone, 10000);
        expectDelivered(synth, zelktest::sendTestBank(128 * 4, 3, true, false));
        QCOMPARE(snapshots, 2);
    }

    // The window's send path: the action of the context menu and of Ctrl+Return opens the dialog,
    // and 送信 sends the bank that the export button writes, built in memory from the list and
    // the options as they are when it is pressed.
    void windowSendsTheBankItsExportWrites() {
        JackTestServer server;
        JackMidiReceiver synth;
        zelktest::WindowHarness harness;
        const std::string first = harness.dir.file("a.wav");
        const std::string second = harness.dir.file("b.wav");
        zelktest::writeSineWav(first, 4410, 44100, 2);
        zelktest::writeSineWav(second, 2205, 44100, 1);
        QVERIFY(harness.dropFiles({first}));

        auto* action = harness.window().findChild<QAction*>("action_send");
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), QStringLiteral("シンセへ送信…"));
        QVERIFY(action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Return)));
        QVERIFY(action->isEnabled());
        action->trigger();
        SendDialog* dialog = harness.window().sendDialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("シンセへ送信"));
        QVERIFY(ready(*dialog));
        // Changed while the dialog is open: a sound more, no play commands.
        QVERIFY(harness.dropFiles({second}));
        harness->chkbox_isOutPlayCom->setChecked(false);

        choosePort(*dialog, synth.portName());
        QTest::mouseClick(child<QPushButton>(dialog, "send_button"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(status(*dialog), kDone, 10000);

        harness.saveAnswer = QString::fromStdString(harness.dir.file("exported.mid"));
        QVERIFY(harness->output_midi());
        std::ifstream in(harness.dir.file("exported.mid"), std::ios::binary);
        const Bytes exported((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
        QVERIFY(!exported.empty());
        expectDelivered(synth, exported);
        dialog->close();
    }

    void closingTheWindowDuringASendAsksFirst() {
        JackTestServer server;
        JackMidiReceiver synth;
        zelktest::WindowHarness harness;
        const std::string wav = harness.dir.file("long.wav");
        zelktest::writeSineWav(wav, 24000, 24000, 1); // 188 sample-data messages
        QVERIFY(harness.dropFiles({wav}));
        harness.window().findChild<QAction*>("action_send")->trigger();
        SendDialog* dialog = harness.window().sendDialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(ready(*dialog));
        choosePort(*dialog, synth.portName());
        chooseGap(*dialog, 50);
        QVERIFY(pressSend(*dialog));
        QVERIFY(synth.waitFor(2, std::chrono::seconds(10)));

        int asked = 0;
        dialog->setStopQuestion([&](QWidget*) { return ++asked > 1; }); // no, then yes
        QVERIFY(!harness.window().close());
        QCOMPARE(asked, 1);
        QVERIFY(dialog->isSending());
        QVERIFY(harness.window().close());
        QCOMPARE(asked, 2);
        QVERIFY(!dialog->isSending());
        QCOMPARE(status(*dialog), kStopped);
    }
};

} // namespace

ZELK_WINDOW_TEST_MAIN(SendDialogTest)
#include "test_send_dialog.moc"
