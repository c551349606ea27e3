// 録音… in the real window: a private PulseAudio server that first offers no input at all, then
// a source fed by its sink's monitor while a known sound plays into the sink.
#include "audio_server.hpp"
#include "main_window.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_window.hpp"
#include "record/take_header.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QAudioDevice>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QMediaDevices>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sndfile.h>

using zelktest::WindowHarness;

class WindowRecordTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void noInputDeviceIsSaid();
    void aTakeEntersTheListAsOneStep();
    void aTakeGoesOntoTheChosenSlot();
    void escapeCancelsAndKeepsNothing();
    void aKilledWindowLeavesAPlayableTake();
    void cleanupTestCase();

  private:
    static QWidget* openRecorder(WindowHarness& h);
    bool addInput();
    std::unique_ptr<zelktest::AudioServer> server_;
};

void WindowRecordTest::initTestCase() {
    server_ = std::make_unique<zelktest::AudioServer>();
    QVERIFY2(server_->running(), server_->failure().c_str());
}

void WindowRecordTest::cleanupTestCase() {
    server_.reset();
}

QWidget* WindowRecordTest::openRecorder(WindowHarness& h) {
    h.window().findChild<QAction*>("action_record")->trigger();
    return h.window().findChild<QWidget*>("recordDialog");
}

// Qt lists no monitor as an input: a source fed by the sink's monitor stands for a microphone
// that hears what is played.
bool WindowRecordTest::addInput() {
    QProcess pactl;
    pactl.start("pactl", {"load-module", "module-remap-source",
                          QString("master=%1.monitor").arg(zelktest::AudioServer::kSink),
                          "source_name=zmic"});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return false;
    QProcess::execute("pactl", {"set-default-source", "zmic"});
    return QTest::qWaitFor(
        [] {
            const auto inputs = QMediaDevices::audioInputs();
            return std::any_of(inputs.begin(), inputs.end(),
                               [](const QAudioDevice& d) { return d.id() == "zmic"; });
        },
        10000);
}

void WindowRecordTest::noInputDeviceIsSaid() {
    WindowHarness h;
    QWidget* dialog = openRecorder(h);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel*>("recordMessage")->text(),
             QStringLiteral("録音デバイスがありません"));
    QVERIFY(!dialog->findChild<QPushButton*>("recordStart")->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Space);
    QCOMPARE(h->slotTable().file_total_number(), 0);
}

void WindowRecordTest::aTakeEntersTheListAsOneStep() {
    QVERIFY(addInput());
    WindowHarness h;
    QWidget* dialog = openRecorder(h);
    auto* device = dialog->findChild<QComboBox*>("recordDevice");
    QVERIFY(device->count() >= 1);
    QCOMPARE(device->currentData().toByteArray(), QByteArray("zmic"));

    const std::string played = h.dir.file("played.wav");
    zelktest::writeWav(played, zelktest::sine(12000, 24000, 1, 440.0, 0.5), 24000, 1,
                       SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    QTest::keyClick(dialog, Qt::Key_Space);
    QVERIFY(!h.window().findChild<QAction*>("action_play_held")->isEnabled());
    QCOMPARE(QProcess::execute("paplay", {QString::fromStdString(played)}), 0);
    QTest::keyClick(dialog, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(h->slotTable().file_total_number(), 1, 5000);
    QVERIFY(zelktest::waitForIntake(h.window()));
    // About half a second played, and a little of the server's latency around it.
    const std::int64_t frames = h->slotTable().file_total_size();
    QVERIFY2(frames >= 12000 && frames < 24000 * 3, qPrintable(QString::number(frames)));
    QCOMPARE(h->message_label->text(), zelktest::kAdded);
    QTRY_VERIFY(h.window().preview().previewWindow().isVisible());
    const std::string take = h->slotTable().paths().front();
    QVERIFY(std::filesystem::exists(take));
    QVERIFY(take.find("ZelkSampleConv") != std::string::npos);
    h.window().findChild<QAction*>("action_undo")->trigger();
    QCOMPARE(h->slotTable().file_total_number(), 0);
}

void WindowRecordTest::aTakeGoesOntoTheChosenSlot() {
    QVERIFY(addInput());
    WindowHarness h;
    const std::vector<std::string> dropped = h.dropSines({2400, 4800});
    QCOMPARE(dropped.size(), std::size_t{2});
    h.clickRow(1);
    QWidget* dialog = openRecorder(h);
    QVERIFY(dialog->findChild<QPushButton*>("recordStart")->isEnabled());
    const std::string played = h.dir.file("played.wav");
    zelktest::writeWav(played, zelktest::sine(6000, 24000, 1, 440.0, 0.5), 24000, 1,
                       SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    QTest::keyClick(dialog, Qt::Key_Space);
    QVERIFY(!dialog->findChild<QPushButton*>("recordStart")->isEnabled());
    QCOMPARE(QProcess::execute("paplay", {QString::fromStdString(played)}), 0);
    QTest::keyClick(dialog, Qt::Key_Space);
    QTRY_VERIFY2_WITH_TIMEOUT(h->slotTable().file_total_number() == 3,
                              qPrintable(h->message_label->text() + QStringLiteral(" / ") +
                                         dialog->findChild<QLabel*>("recordMessage")->text()),
                              5000);
    QVERIFY(zelktest::waitForIntake(h.window()));
    // In front of the chosen slot's sound, which moves down with the ones after it.
    const std::vector<std::string> paths = h->slotTable().paths();
    QCOMPARE(paths[0], dropped[0]);
    QCOMPARE(paths[2], dropped[1]);
    QVERIFY(paths[1].find("ZelkSampleConv") != std::string::npos);
    // One step: undone, the list is as it was.
    h.window().findChild<QAction*>("action_undo")->trigger();
    QCOMPARE(h->slotTable().paths(), dropped);
    h.window().findChild<QAction*>("action_redo")->trigger();
    QCOMPARE(h->slotTable().paths(), paths);
}

void WindowRecordTest::escapeCancelsAndKeepsNothing() {
    WindowHarness h;
    const QDir takes(QStandardPaths::writableLocation(QStandardPaths::MusicLocation) +
                     "/ZelkSampleConv");
    const auto before = takes.entryList(QDir::Files);
    QWidget* dialog = openRecorder(h);
    QTest::keyClick(dialog, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(takes.entryList(QDir::Files).size(), before.size() + 1, 5000);
    QTest::qWait(300);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(takes.entryList(QDir::Files), before, 5000);
    QTest::qWait(200);
    QCOMPARE(h->slotTable().file_total_number(), 0);
}

namespace {

const char* const kChildFlag = "--recording-child";

QString takesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + "/ZelkSampleConv";
}

/// The child: a window that records for a while, says "ready" and waits to be killed.
int runChild(int argc, char** argv) {
    // Under the audio server's home, which the parent removes: a killed child leaves nothing.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QDir::homePath() + QStringLiteral("/child-settings"));
    QApplication app(argc, argv);
    zelk::app::setUpApplication(app);
    WindowHarness h;
    h.window().findChild<QAction*>("action_record")->trigger();
    QWidget* dialog = h.window().findChild<QWidget*>("recordDialog");
    QTest::keyClick(dialog, Qt::Key_Space);
    QTest::qWait(1200);
    std::printf("ready\n");
    std::fflush(stdout);
    QTest::qWait(60'000);
    return 1;
}

} // namespace

void WindowRecordTest::aKilledWindowLeavesAPlayableTake() {
    const QDir takes(takesFolder());
    const auto before = takes.entryList(QDir::Files);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildFlag)});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    const QDeadlineTimer deadline(20'000);
    while (!said.contains("ready") && child.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        child.waitForReadyRead(100);
        said += child.readAllStandardOutput();
    }
    QVERIFY2(said.contains("ready"), said.constData());
    child.kill(); // SIGKILL: nothing of the child runs after it
    QVERIFY(child.waitForFinished(10'000));

    QStringList added = takes.entryList(QDir::Files);
    for (const QString& name : before)
        added.removeAll(name);
    QCOMPARE(added.size(), 1);
    const std::string take = takes.filePath(added.front()).toStdString();
    SF_INFO info{};
    SNDFILE* file = sf_open(take.c_str(), SFM_READ, &info);
    QVERIFY(file);
    sf_close(file);
    // 1.2 s were recorded; the header is never more than a quarter of a second behind.
    QVERIFY2(info.frames >= info.samplerate * 0.9, qPrintable(QString::number(info.frames)));

    // Opening the recording window makes the take's header exact.
    WindowHarness h;
    h.window().findChild<QAction*>("action_record")->trigger();
    QCOMPARE(zelk::record::repairTakeHeader(take), zelk::record::TakeRepair::Intact);
    const sf_count_t headed = info.frames;
    file = sf_open(take.c_str(), SFM_READ, &info);
    QVERIFY(file);
    sf_close(file);
    QVERIFY(info.frames >= headed);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc >= 2 && std::strcmp(argv[1], kChildFlag) == 0) {
        return runChild(argc, argv);
    }
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QApplication app(argc, argv);
    zelk::app::setUpApplication(app);
    WindowRecordTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_record.moc"
