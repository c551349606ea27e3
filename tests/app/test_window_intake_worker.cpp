// Dropped files are read on a worker: the window answers meanwhile, the commands that change
// the list wait, drops made meanwhile follow in order, and closing the window does not wait for
// files that will never join a list. Every slot's sound is decoded once, whoever asks for it,
// from the drop's one opening of its file.
#include "core/pipeline/sound_pipeline.hpp"
#include "file_opens.hpp"
#include "intake/intake_controller.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"
#include "worker_gate.hpp"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QUndoStack>
#include <QtTest>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sndfile.h>
#include <sys/stat.h>

using zelktest::Gate;
using zelktest::WindowHarness;

namespace {

std::vector<std::string> sines(WindowHarness& h, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        paths.push_back(h.dir.file(name));
        zelktest::writeSineWav(paths.back(), 2400, 44100, 2);
    }
    return paths;
}

QList<QUrl> urlsOf(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls.push_back(zelktest::fileUrl(path));
    }
    return urls;
}

/// Writes another sound of the same size into `path`, in place, and puts its time of last
/// change back: only a reader that decodes it again can tell.
void rewriteBehindTheCache(const std::string& path) {
    struct stat before {};
    QCOMPARE(::stat(path.c_str(), &before), 0);
    zelktest::writeWav(path, zelktest::sine(2400, 44100, 2, 1000.0), 44100, 2,
                       SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat after {};
    QCOMPARE(::stat(path.c_str(), &after), 0);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_ino, before.st_ino);
}

bool isEnabled(WindowHarness& h, const char* action) {
    return h.window().findChild<QAction*>(action)->isEnabled();
}

} // namespace

class IntakeWorkerTest : public QObject {
    Q_OBJECT

  private slots:
    void dropsMadeWhileOneIsReadFollowInOrder();
    void closingDuringADropDoesNotWaitAndTakesNothing();
    void everyoneSharesOneDecodingPerFile();
    void theDropsOpeningOfAFileIsTheOnlyOne();
    void thePreviewReadsAChangedFileOnAWorker();
};

void IntakeWorkerTest::dropsMadeWhileOneIsReadFollowInOrder() {
    Gate gate;
    WindowHarness h;
    const std::vector<std::string> first = sines(h, {"a.wav", "b.wav"});
    const std::vector<std::string> second = sines(h, {"c.wav"});
    h.dropFiles({first[0]});
    h->tv->selectAll();
    QVERIFY(isEnabled(h, "action_undo") && isEnabled(h, "action_delete_all"));

    h.window().pipeline()->setDecoder(gate.loader());
    QVERIFY(h.dropNoWait(h->tv->viewport(), urlsOf({first[1], h.dir.file("x.txt")})));
    QVERIFY(h.dropNoWait(h->tv->viewport(), urlsOf(second)));
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
    QVERIFY(gate.reachedOffTheWindowThread());
    // The window runs, says what it waits for, and lets nothing change the list meanwhile.
    QTRY_COMPARE(h->message_label->text(), QStringLiteral("読み込み中…（0/2ファイル）"));
    QCOMPARE(h->slotTable().file_total_number(), 1);
    for (const char* action : {"action_undo", "action_delete", "action_delete_all"}) {
        QVERIFY2(!isEnabled(h, action), action);
    }
    h.window().undo();
    h.window().delete_selected_item();
    QCOMPARE(h->slotTable().file_total_number(), 1);

    gate.open();
    QVERIFY(zelktest::waitForIntake(h.window()));
    // Exactly what the drops give one after the other: the same rows, refusals and steps.
    QCOMPARE(h->slotTable().paths(), (std::vector<std::string>{first[0], first[1], second[0]}));
    QCOMPARE(h->message_label->text(), zelktest::kAdded);
    QCOMPARE(h.window().undoStack()->count(), 3);
    QVERIFY(isEnabled(h, "action_undo"));
}

void IntakeWorkerTest::closingDuringADropDoesNotWaitAndTakesNothing() {
    Gate gate;
    std::vector<std::string> diagAfter;
    {
        WindowHarness h;
        const std::vector<std::string> paths = sines(h, {"a.wav", "b.wav"});
        h.window().pipeline()->setDecoder(gate.loader());
        QVERIFY(h.dropNoWait(h->tv->viewport(), urlsOf(paths)));
        QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
        h.takeDiag();

        QVERIFY(h.window().close());
        QVERIFY(!h.window().isVisible());
        gate.open();
        QTRY_VERIFY(!h.window().intake().isBusy());
        QCOMPARE(h->slotTable().file_total_number(), 0);
        QCOMPARE(h.window().undoStack()->count(), 0);
        diagAfter = h.takeDiag();
    } // destroyed with its worker ended
    QCOMPARE(diagAfter, std::vector<std::string>{});
}

void IntakeWorkerTest::everyoneSharesOneDecodingPerFile() {
    WindowHarness h;
    std::mutex mutex;
    std::map<std::string, int> decodes;
    h.window().pipeline()->setDecoder([&](const std::string& path) {
        const std::lock_guard lock(mutex);
        ++decodes[path];
        return zelk::loadWorkingSound(path);
    });
    const std::vector<std::string> paths = sines(h, {"a.wav", "b.wav"});
    QVERIFY(h.dropFiles(paths));
    // The list's marks are counted; now the preview window follows the choice, with and
    // without the gain, the export writes the bank and a second export writes it again.
    h.clickRow(1);
    h.window().preview().openPreview();
    h->chkbox_isApplyGain->setChecked(false);
    h->chkbox_isApplyGain->setChecked(true);
    h.saveAnswer = QString::fromStdString(h.dir.file("first.mid"));
    QVERIFY(h.exportAndWait());
    rewriteBehindTheCache(paths[0]);
    h.saveAnswer = QString::fromStdString(h.dir.file("second.mid"));
    QVERIFY(h.exportAndWait());
    QVERIFY(zelktest::waitForIntake(h.window()));

    {
        const std::lock_guard lock(mutex);
        QCOMPARE(decodes, (std::map<std::string, int>{{paths[0], 1}, {paths[1], 1}}));
    }
    // The export took the sounds the drop read, not the files again.
    QCOMPARE(zelktest::readBytes(h.dir.file("second.mid")),
             zelktest::readBytes(h.dir.file("first.mid")));
}

void IntakeWorkerTest::theDropsOpeningOfAFileIsTheOnlyOne() {
    WindowHarness h;
    const std::vector<std::string> paths = sines(h, {"a.wav", "b.wav"});
    std::vector<std::unique_ptr<zelktest::FileOpens>> opens;
    for (const std::string& path : paths) {
        opens.push_back(std::make_unique<zelktest::FileOpens>(path));
    }
    QVERIFY(h.dropFiles(paths));
    // The list's marks, the preview and the export all take the sound the drop decoded.
    h.clickRow(1);
    h.window().preview().openPreview();
    h.saveAnswer = QString::fromStdString(h.dir.file("bank.mid"));
    QVERIFY(h.exportAndWait());
    QVERIFY(zelktest::waitForIntake(h.window()));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        QCOMPARE(opens[i]->sinceLastAsked(), 1);
    }
}

void IntakeWorkerTest::thePreviewReadsAChangedFileOnAWorker() {
    Gate gate;
    WindowHarness h;
    const std::vector<std::string> paths = sines(h, {"a.wav"});
    QVERIFY(h.dropFiles(paths));
    zelktest::writeSineWav(paths[0], 4800); // longer now: read again when it is wanted
    h.window().pipeline()->setDecoder(gate.loader());
    h.window().preview().openPreview();
    h.clickRow(0);
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
    QVERIFY(gate.reachedOffTheWindowThread());
    QTest::keyClick(h->tv, Qt::Key_Space); // asked for while it is read

    gate.open();
    QVERIFY(zelktest::waitForIntake(h.window()));
    const auto* sound = h.window().preview().previewWindow().sound();
    QVERIFY(sound != nullptr);
    QCOMPARE(sound->held.size(), std::size_t{4800});
}

ZELK_WINDOW_TEST_MAIN(IntakeWorkerTest)
#include "test_window_intake_worker.moc"
