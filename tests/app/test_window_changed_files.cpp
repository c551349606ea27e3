// A sound file of the list rewritten by another program under the same name: the list, the
// counters and the export all go by the new sound, taken as one undo step when the window is
// active again or before an export; a trim past the new end, or no room for the new length,
// leaves the slot without its sound, saying why.
#include "bank/bank_reader.hpp"
#include "intake/intake_controller.hpp"
#include "list/missing_recheck.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "reason_texts.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QApplication>
#include <QLabel>
#include <QUndoStack>
#include <filesystem>

using zelktest::WindowHarness;

namespace {

constexpr std::int64_t kSecond = 24000;
using Cause = zelk::SlotTable::Absence::Cause;

bool settled(WindowHarness& h) {
    return QTest::qWaitFor(
        [&] {
            return !h.window().intake().isBusy() && !h.window().preview().isWorking() &&
                   !h.window().missingRecheck().isBusy();
        },
        20'000);
}

void activate(WindowHarness& h) {
    QApplication::setActiveWindow(&h.window());
    QVERIFY(QTest::qWaitForWindowActive(&h.window()));
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(&h.window(), &activated);
    QVERIFY(settled(h));
}

zelk::shaping::SoundEdits trimmed(std::int64_t start, std::int64_t end) {
    zelk::shaping::SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    return edits;
}

} // namespace

class ChangedFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void theExportWritesTheSoundTheListShows();
    void takenAsOneStepWhenTheWindowIsActiveAgain();
    void aTrimPastTheNewEndOrNoRoomLeavesTheSlotWithoutItsSound();
};

void ChangedFilesTest::theExportWritesTheSoundTheListShows() {
    WindowHarness h;
    const std::string wav = h.dir.file("hit.wav");
    zelktest::writeSineWav(wav, kSecond / 4);
    QVERIFY(h.dropFiles({wav}));
    QCOMPARE(h.rows()[0], "0.25|" + wav);

    // Rendered again, longer, in another program.
    zelktest::writeSineWav(wav, 2 * kSecond);
    const std::string out = h.dir.file("out.mid");
    h.saveAnswer = QString::fromStdString(out);
    QVERIFY(h.exportAndWait());
    QVERIFY(settled(h));
    QCOMPARE(h.rows()[0], "2.00|" + wav);
    QCOMPARE(h->slotTable().file_total_size(), 2 * kSecond);
    const zelk::bank::BankContents bank = zelk::bank::readBankFile(out);
    QCOMPARE(bank.sounds.size(), std::size_t{1});
    QCOMPARE(bank.sounds[0].length, 2 * kSecond);
}

void ChangedFilesTest::takenAsOneStepWhenTheWindowIsActiveAgain() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b.wav");
    zelktest::writeSineWav(a, kSecond / 4);
    zelktest::writeSineWav(b, kSecond);
    QVERIFY(h.dropFiles({a, b}));
    QVERIFY(h.window().edit_slot(1, trimmed(2400, 12000), QStringLiteral("トリミング")));
    QVERIFY(settled(h));
    const int steps = h.window().undoStack()->count();

    zelktest::writeSineWav(a, 2 * kSecond);
    zelktest::writeSineWav(b, 2 * kSecond); // still holds its trim, which is kept
    activate(h);
    QCOMPARE(h.rows()[0], "2.00|" + a);
    QCOMPARE(h.rows()[1], "0.40|" + b);
    QCOMPARE(h->slotTable().row(1).source.edits, trimmed(2400, 12000));
    QCOMPARE(h.window().undoStack()->count(), steps + 1);
    QCOMPARE(h.window().undoStack()->undoText(), QStringLiteral("変更されたファイルの読み直し"));
    QCOMPARE(h->message_label->text(),
             QStringLiteral("ファイルが変更された音声が2個あり、読み直しました。"));

    // Nothing changed since: a second activation makes no step.
    activate(h);
    QCOMPARE(h.window().undoStack()->count(), steps + 1);
}

void ChangedFilesTest::aTrimPastTheNewEndOrNoRoomLeavesTheSlotWithoutItsSound() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b.wav");
    zelktest::writeSineWav(a, 25 * kSecond);
    zelktest::writeSineWav(b, kSecond);
    QVERIFY(h.dropFiles({a, b}));
    QVERIFY(h.window().edit_slot(1, trimmed(0, 20000), QStringLiteral("トリミング")));
    QVERIFY(settled(h));

    zelktest::writeSineWav(a, 30 * kSecond); // still fits: 30 s and 0.83 s
    zelktest::writeSineWav(b, kSecond / 2);  // shorter than its trim
    activate(h);
    QCOMPARE(h.rows()[0], "30.00|" + a);
    QCOMPARE(h.rows()[1], "-|" + b);
    QVERIFY(h->slotTable().row(1).isWithout(Cause::PastEnd));
    QCOMPARE(h->slotTable().row(1).source.edits, trimmed(0, 20000));
    const QString tip =
        h->tv->model()->data(h->tv->model()->index(1, 2), Qt::ToolTipRole).toString();
    QVERIFY2(tip.startsWith(QStringLiteral("音声は見つかりましたが、トリミングの範囲より短く")),
             qPrintable(tip));

    // The export is refused, saying why.
    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    QVERIFY(h.exportAndWait());
    QVERIFY(h->message_label->text().startsWith(
        QStringLiteral("トリミングの範囲より短くなった音声があります。1個")));
    QVERIFY(!std::filesystem::exists(h.dir.file("out.mid")));

    // Both undone; then the first made too long to fit beside the second's trim.
    zelktest::writeSineWav(b, kSecond);
    h.window().undoStack()->undo();
    QCOMPARE(h.rows()[1], "0.83|" + b);
    zelktest::writeSineWav(a, 49 * kSecond + kSecond / 2);
    activate(h);
    QVERIFY(h->slotTable().row(0).isWithout(Cause::NoRoom));
    QVERIFY(h->slotTable().row(1).hasSound());
    QCOMPARE(h->slotTable().file_total_size(), std::int64_t{20000});
    const QString noRoomTip =
        h->tv->model()->data(h->tv->model()->index(0, 2), Qt::ToolTipRole).toString();
    QVERIFY2(noRoomTip.startsWith(QStringLiteral("音声は見つかりましたが、合計が50秒を超える")),
             qPrintable(noRoomTip));
}

ZELK_WINDOW_TEST_MAIN(ChangedFilesTest)
#include "test_window_changed_files.moc"
