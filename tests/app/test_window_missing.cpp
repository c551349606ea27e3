// A project whose sounds are missing opens with those slots kept and marked: no bank is made
// while one is missing, deleting them or putting their files back lifts that (the export then
// equals the one of the same list made by hand), and saving keeps them byte for byte.
#include "bank_fixture.hpp"
#include "intake/intake_controller.hpp"
#include "list/missing_recheck.hpp"
#include "list/slot_table_model.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QUndoStack>
#include <filesystem>

using zelktest::WindowHarness;

namespace {

const QString kOpened = QStringLiteral("プロジェクトを開きました。");
const QString kExported = QStringLiteral("MIDIファイルの出力が完了しました。");
// The count is of slots, not files: b.wav and a bank of two sounds missing make 3.
QString missingStatus(int count) {
    return QStringLiteral("見つからない音声があります。%1個の音声を削除するか、ファイルを元の場所に"
                          "戻して下さい。")
        .arg(count);
}

// All four must be idle in the same poll, because one may start work for another. It gives false
// after 20 seconds. The export is not among them, so tests that may start one also call
// waitForExport.
bool settled(WindowHarness& h) {
    return QTest::qWaitFor(
        [&] {
            return !h.window().project().isBusy() && !h.window().intake().isBusy() &&
                   !h.window().preview().isWorking() && !h.window().missingRecheck().isBusy();
        },
        20'000);
}

// A failed QVERIFY2 returns from this helper only: the test is marked as failed, but its caller
// carries on.
void trigger(WindowHarness& h, const char* action) {
    QAction* found = h.window().findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(found != nullptr, action);
    found->trigger();
}

zelk::shaping::SoundEdits trimmed(std::int64_t start, std::int64_t end) {
    zelk::shaping::SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    return edits;
}

/// The files of one test: a.wav, b.wav (trimmed in the list) and a bank of two sounds, the
/// bank made by hand from them, and the project of that list; then b.wav and the bank gone.
struct Fixture {
    // Only names the paths; no file exists until make() has run.
    explicit Fixture(WindowHarness& h)
        : a(h.dir.file("a.wav")), b(h.dir.file("b.wav")), bank(h.dir.file("old.mid")),
          byHand(h.dir.file("by_hand.mid")), project(h.dir.file("set.zsc")) {}

    // A failed check in here returns from make() alone, so each test asks currentTestFailed()
    // straight after it and stops there.
    void make(WindowHarness& h) {
        zelktest::writeSineWav(a, 2400);
        zelktest::writeSineWav(b, 9600, 48000, 2);
        zelktest::writeBank(bank, {zelktest::codeRun(300), zelktest::codeRun(500, 7)});
        // The order of the drop fixes the slots the tests rely on: a.wav is 0, b.wav is 1, and the
        // bank's two sounds are 2 and 3.
        QVERIFY(h.dropFiles({a, b, bank}));
        QCOMPARE(h->slotTable().file_total_number(), 4);
        QVERIFY(h.window().edit_slot(1, trimmed(100, 4000), QStringLiteral("トリミング")));
        QVERIFY(h.window().edit_slot(3, trimmed(20, 400), QStringLiteral("トリミング")));
        // The reference bank is exported while all the sounds can still be read, and after the
        // trims, so it holds what a later export of the same list has to equal.
        h.saveAnswer = QString::fromStdString(byHand);
        QVERIFY(h.exportAndWait());
        h.projectSaveAnswer = QString::fromStdString(project);
        trigger(h, "action_save");
        projectBytes = zelktest::readBytes(project);
        // Renamed and not deleted, so that a test can put the very same file back. This must come
        // after the export and the save, which need the sounds in place.
        std::filesystem::rename(b, b + ".away");
        std::filesystem::rename(bank, bank + ".away");
        trigger(h, "action_new");
        h.openAnswer = {QString::fromStdString(project)};
        h.window().open_files();
        QVERIFY(settled(h));
        // Opened, and saying at once that it cannot be exported as it is.
        QCOMPARE(h->message_label->text(),
                 QStringLiteral("プロジェクトを開きました。見つからない音声が3個あります。"));
    }

    std::string a, b, bank, byHand, project;
    std::vector<std::uint8_t> projectBytes;
};

} // namespace

class MissingTest : public QObject {
    Q_OBJECT

  private slots:
    void openedWithTheMissingSlotsMarked();
    void noBankWhileMissing_data();
    void noBankWhileMissing();
    void deletedTheExportGoes();
    void putBackFoundOnTheNextExport();
    void savingKeepsTheMissingSlots();
    void foundAgainWhenTheWindowIsActiveAgain();
};

void MissingTest::openedWithTheMissingSlotsMarked() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    if (QTest::currentTestFailed()) {
        return;
    }
    // 2400 samples at 24000 a second are 0.10 s. Only the first five characters are compared, as
    // the path follows.
    QCOMPARE(h.rows()[0].substr(0, 5), std::string("0.10|"));
    QCOMPARE(h.rows()[1], "-|" + f.b);
    // The number after the path is the sound's place in the bank, not its slot: slot 2 holds #00.
    QCOMPARE(h.rows()[2], "-|" + f.bank + " #00");
    QCOMPARE(h.rows()[3], "-|" + f.bank + " #01");
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1, 2, 3}));
    // A missing sound counts nothing towards the 50 s.
    QCOMPARE(h->slotTable().file_total_size(), std::int64_t{2400});

    QAbstractItemModel* model = h->tv->model();
    const QColor missing = zelk::app::SlotTableModel::missingColour();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QModelIndex cell = model->index(row, column);
            const bool marked = row > 0;
            // Compares two booleans, so row 0 must not have the colour just as rows 1 to 3 must
            // have it.
            QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color() == missing, marked);
            const QString tip = cell.data(Qt::ToolTipRole).toString();
            if (marked) {
                QVERIFY2(tip.contains(QStringLiteral("ファイルが見つかりません。")),
                         qPrintable(tip));
                QVERIFY2(tip.contains(QStringLiteral("詳細: ")), qPrintable(tip));
            }
        }
    }
    // Its length unknown, a missing slot takes no edit.
    QVERIFY(!h.window().edit_slot(1, trimmed(0, 10), QStringLiteral("トリミング")));
    // The refused edit must leave the trim read from the project as it was, or saving would lose
    // it.
    QCOMPARE(h->slotTable().row(1).source.edits, trimmed(100, 4000));

    // Nothing tries to read it: no clip count, no preview, nothing plays; a bank's missing
    // sound is never taken for a WAV file.
    h.takeDiag();
    h.clickRow(2);
    zelk::app::PreviewController& preview = h.window().preview();
    preview.openPreview();
    QVERIFY(zelktest::waitForIntake(h.window()));
    const zelk::app::PreviewWindow& window = preview.previewWindow();
    QCOMPARE(window.findChild<QLabel*>("preview_slot_label")->text(),
             QStringLiteral("スロット02: ファイルを読み込めません。 ") +
                 QString::fromStdString(f.bank + " #00"));
    QVERIFY(window.sound() == nullptr);
    QVERIFY(!window.findChild<QWidget*>("preview_trim_start")->isEnabled());
    preview.playChosen(zelk::app::Take::Held);
    QVERIFY(!preview.player().isPlaying());
    QVERIFY(h.takeDiag().empty());
}

void MissingTest::noBankWhileMissing_data() {
    QTest::addColumn<bool>("send");
    QTest::newRow("export") << false;
    QTest::newRow("send") << true;
}

void MissingTest::noBankWhileMissing() {
    QFETCH(bool, send);
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    if (QTest::currentTestFailed()) {
        return;
    }
    // Rows and dialog count are taken before the attempt, to show that a refusal changes neither.
    const std::vector<std::string> rows = h.rows();
    const int dialogs = h.dialogCalls;
    const std::string out = h.dir.file("out.mid");
    h.saveAnswer = QString::fromStdString(out);
    if (send) {
        h.window().send_to_synth();
    } else {
        h.window().output_midi();
    }
    QVERIFY(settled(h));
    // Should an export have been started after all, it is given time to finish, so that the
    // missing output file below means something.
    QVERIFY(zelktest::waitForExport(h.window()));
    QCOMPARE(h->message_label->text(), missingStatus(3));
    QCOMPARE(h.rows(), rows);
    // The refusal comes before any file name is asked for.
    QCOMPARE(h.dialogCalls, dialogs);
    QVERIFY(!std::filesystem::exists(out));
    QVERIFY(h.window().sendDialog() == nullptr);
}

void MissingTest::deletedTheExportGoes() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    if (QTest::currentTestFailed()) {
        return;
    }
    h.clickRow(1);
    h.clickRow(2, Qt::ControlModifier);
    h.clickRow(3, Qt::ControlModifier);
    h.window().delete_selected_item();
    QCOMPARE(h->slotTable().soundlessCount(), 0);
    const std::string out = h.dir.file("out.mid");
    h.saveAnswer = QString::fromStdString(out);
    QVERIFY(h.exportAndWait());
    QCOMPARE(h->message_label->text(), kExported);
    QVERIFY(std::filesystem::exists(out));
    // Undone, the slots come back missing, and the export is refused again.
    h.window().undo();
    QCOMPARE(h->slotTable().soundlessCount(), 3);
    // The first export's file must go first, or the last check could not tell a refused export
    // from one that was made.
    std::filesystem::remove(out);
    h.window().output_midi();
    QVERIFY(settled(h));
    QCOMPARE(h->message_label->text(), missingStatus(3));
    QVERIFY(!std::filesystem::exists(out));
}

void MissingTest::putBackFoundOnTheNextExport() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    if (QTest::currentTestFailed()) {
        return;
    }
    const std::string out = h.dir.file("out.mid");
    h.saveAnswer = QString::fromStdString(out);
    std::filesystem::rename(f.b + ".away", f.b);
    // Asking for the export makes the list look for its missing files again. b.wav is found, but
    // the bank is not, so the export is still refused, now with 2.
    h.window().output_midi();
    QVERIFY(settled(h));
    QCOMPARE(h->message_label->text(), missingStatus(2));
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{2, 3}));
    // b.wav has 9600 frames at 48000, which is 4800 samples at 24000. Its trim from 100 to 4000
    // leaves 3900, or 0.1625 s, shown as 0.16; untrimmed it would be 0.20. So the trim was kept
    // while the file was missing.
    QCOMPARE(h.rows()[1].substr(0, 5), std::string("0.16|"));
    QVERIFY(!std::filesystem::exists(out));

    std::filesystem::rename(f.bank + ".away", f.bank);
    h.window().output_midi();
    QVERIFY(settled(h));
    QVERIFY(zelktest::waitForExport(h.window()));
    QCOMPARE(h->message_label->text(), kExported);
    QCOMPARE(h->slotTable().soundlessCount(), 0);
    // Byte equality covers the order, the sounds and both trims at once.
    QVERIFY(zelktest::readBytes(out) == zelktest::readBytes(f.byHand));
}

void MissingTest::savingKeepsTheMissingSlots() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    if (QTest::currentTestFailed()) {
        return;
    }
    const std::string copy = h.dir.file("copy.zsc");
    h.projectSaveAnswer = QString::fromStdString(copy);
    trigger(h, "action_save_as");
    // Saved under another name with three slots still missing, so their paths and trims can only
    // come from what was read from the project.
    QVERIFY(zelktest::readBytes(copy) == f.projectBytes);
}

void MissingTest::foundAgainWhenTheWindowIsActiveAgain() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    if (QTest::currentTestFailed()) {
        return;
    }
    // Only the bank comes back; b.wav stays away, so slot 1 must still be marked at the end.
    std::filesystem::rename(f.bank + ".away", f.bank);
    QApplication::setActiveWindow(&h.window());
    QVERIFY(QTest::qWaitForWindowActive(&h.window()));
    // The window may already have been active, in which case activating it changes nothing, so the
    // event is also sent by hand. sendEvent delivers it at once and does not take ownership, so it
    // can live on the stack.
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(&h.window(), &activated);
    QVERIFY(settled(h));
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1}));
    // 300 codes at 24000 a second are 0.0125 s, shown as 0.01.
    QCOMPARE(h.rows()[2], "0.01|" + f.bank + " #00");
    // Nothing the user did: the list has no new undo step and no unsaved change.
    QVERIFY(h.window().undoStack()->isClean());
}

ZELK_WINDOW_TEST_MAIN(MissingTest)
#include "test_window_missing.moc"
