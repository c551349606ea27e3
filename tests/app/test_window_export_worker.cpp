// The export on its worker: the window keeps running meanwhile and lets no second export start,
// the file holds the list as it was when the export started, and closing or destroying the
// window waits for the file to be complete.
#include "audio/sound_loader.hpp"
#include "encoder/bank_export.hpp"
#include "export/export_controller.hpp"
#include "offscreen_test_main.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"
#include "worker_gate.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>

using zelktest::Gate;
using zelktest::WindowHarness;

namespace {

const QString kExporting = QStringLiteral("MIDIファイルを出力中…");
const QString kDone = QStringLiteral("MIDIファイルの出力が完了しました。");

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// Sounds long enough that encoding them takes a while: 1.5 s each at 44.1 kHz, stereo.
std::vector<std::string> writeLongSines(WindowHarness& h, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        paths.push_back(h.dir.file(name));
        zelktest::writeSineWav(paths.back(), 66150, 44100, 2);
    }
    return paths;
}

/// Starts an export of the list into `out` and lets the worker reach the gate.
bool startHeldExport(WindowHarness& h, Gate& gate, const std::string& out) {
    h.window().exporter().setLoader(gate.loader());
    h.saveAnswer = QString::fromStdString(out);
    QTest::mouseClick(h->save_button, Qt::LeftButton);
    return QTest::qWaitFor([&] { return gate.reached(); }, 20'000);
}

} // namespace

class ExportWorkerTest : public QObject {
    Q_OBJECT

  private slots:
    void windowRunsWhileTheWorkerWrites();
    void closingWaitsForTheFile();
    void destroyingTheWindowWaitsForTheFile();
    void changesMeanwhileDoNotReachTheFile();
};

void ExportWorkerTest::windowRunsWhileTheWorkerWrites() {
    WindowHarness h;
    const std::vector<std::string> paths = writeLongSines(h, {"a.wav", "b.wav"});
    QVERIFY(h.dropFiles(paths));
    const std::vector<zelk::SoundSource> sources = h->slotTable().sources();
    const std::string out = h.dir.file("out.mid");
    h.takeDiag();
    Gate gate;
    QVERIFY(startHeldExport(h, gate, out));
    QVERIFY(gate.reachedOffTheWindowThread());

    // The worker is held; the window's thread goes on with its events.
    bool fired = false;
    QTimer::singleShot(0, &h.window(), [&] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 5000);
    QCOMPARE(h->message_label->text(), kExporting);
    QCOMPARE(h.window().cursor().shape(), Qt::BusyCursor);
    QVERIFY(!h->save_button->isEnabled());
    // A second export does not start, not even past the button.
    h.window().output_midi();
    QCOMPARE(h.dialogCalls, 1);
    QCOMPARE(h->message_label->text(), kExporting);

    gate.open();
    QVERIFY(zelktest::waitForExport(h.window()));
    QCOMPARE(h->message_label->text(), kDone);
    QCOMPARE(h->message_label->toolTip(), QStringLiteral("出力先: ") + h.saveAnswer.value());
    QVERIFY(h->save_button->isEnabled());
    QCOMPARE(h.window().cursor().shape(), Qt::ArrowCursor);

    // The same file and the same lines, in the same order, as an export on the spot.
    std::ostringstream encoderLines;
    zelk::exportBank(h.dir.file("expected.mid"), sources, {true, true, true}, encoderLines);
    QVERIFY(zelktest::readBytes(out) == zelktest::readBytes(h.dir.file("expected.mid")));
    std::vector<std::string> expected = paths;
    for (const std::string& line : linesOf(encoderLines.str())) {
        expected.push_back(line);
    }
    expected.push_back("['" + paths[0] + "', '" + paths[1] + "']");
    expected.push_back("isOutReset=true isOutPlay=true");
    QCOMPARE(h.takeDiag(), expected);
}

void ExportWorkerTest::closingWaitsForTheFile() {
    WindowHarness h;
    QVERIFY(h.dropFiles(writeLongSines(h, {"a.wav", "b.wav", "c.wav", "d.wav"})));
    const std::vector<zelk::SoundSource> sources = h->slotTable().sources();
    const std::string out = h.dir.file("out.mid");
    Gate gate;
    QVERIFY(startHeldExport(h, gate, out));

    // Let go and close at once, with no event handled in between.
    gate.open();
    QVERIFY(h.window().close());
    QVERIFY(!h.window().exporter().isRunning());
    QCOMPARE(h->message_label->text(), kDone);
    std::ostringstream quiet;
    zelk::exportBank(h.dir.file("expected.mid"), sources, {true, true, true}, quiet);
    QVERIFY(zelktest::readBytes(out) == zelktest::readBytes(h.dir.file("expected.mid")));
}

void ExportWorkerTest::destroyingTheWindowWaitsForTheFile() {
    zelktest::TempDir outDir;
    const std::string out = outDir.file("out.mid");
    Gate gate;
    {
        WindowHarness h;
        QVERIFY(h.dropFiles(writeLongSines(h, {"a.wav", "b.wav", "c.wav", "d.wav"})));
        std::ostringstream quiet;
        zelk::exportBank(outDir.file("expected.mid"), h->slotTable().sources(), {true, true, true},
                         quiet);
        QVERIFY(startHeldExport(h, gate, out));
        // Let go and destroy the window, and the sounds' folder with it, at once.
        gate.open();
    }
    QVERIFY(zelktest::readBytes(out) == zelktest::readBytes(outDir.file("expected.mid")));
}

void ExportWorkerTest::changesMeanwhileDoNotReachTheFile() {
    WindowHarness h;
    const std::vector<std::string> paths = writeLongSines(h, {"a.wav", "b.wav"});
    const std::string extra = h.dir.file("c.wav");
    zelktest::writeSineWav(extra, 2400);
    QVERIFY(h.dropFiles(paths));
    const std::vector<zelk::SoundSource> sources = h->slotTable().sources();
    const std::string out = h.dir.file("out.mid");
    Gate gate;
    QVERIFY(startHeldExport(h, gate, out));

    QVERIFY(h.dropFiles({extra}));
    QCOMPARE(h->message_label->text(), zelktest::kAdded);
    QCOMPARE(h->slotTable().file_total_number(), 3);
    QVERIFY(!h->save_button->isEnabled());
    QTest::mouseClick(h->chkbox_isOutReset, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, h->chkbox_isOutReset->height() / 2));
    QVERIFY(!h->chkbox_isOutReset->isChecked());
    h.takeDiag();

    gate.open();
    QVERIFY(zelktest::waitForExport(h.window()));
    QCOMPARE(h->message_label->text(), kDone);
    std::ostringstream quiet;
    zelk::exportBank(h.dir.file("expected.mid"), sources, {true, true, true}, quiet);
    QVERIFY(zelktest::readBytes(out) == zelktest::readBytes(h.dir.file("expected.mid")));
    const std::vector<std::string> lines = h.takeDiag();
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines[lines.size() - 2], "['" + paths[0] + "', '" + paths[1] + "']");
    QCOMPARE(lines.back(), std::string("isOutReset=true isOutPlay=true"));
}

ZELK_WINDOW_TEST_MAIN(ExportWorkerTest)
#include "test_window_export_worker.moc"
