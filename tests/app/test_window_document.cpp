// The window's one document: every change is an undo step (the options too), "unsaved" is the
// undo stack away from its clean point, and what workers bring is decided against the list as
// it is when it arrives, so that no sequence of actions takes the list past 50 s or leaves an
// undo that cannot be done.
#include "bank_fixture.hpp"
#include "core/pipeline/sound_pipeline.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_slot_check.hpp"
#include "document/document.hpp"
#include "intake/intake_controller.hpp"
#include "jobs/job_service.hpp"
#include "list/missing_recheck.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "project/project_controller.hpp"
#include "project/recovery_autosave.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QUndoStack>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

using zelktest::WindowHarness;

namespace {

constexpr std::int64_t kSecond = 24000;

bool settled(WindowHarness& h) {
    return QTest::qWaitFor(
        [&] {
            return !h.window().project().isBusy() && !h.window().intake().isBusy() &&
                   !h.window().preview().isWorking() && !h.window().missingRecheck().isBusy();
        },
        20'000);
}

void trigger(WindowHarness& h, const char* action) {
    QAction* found = h.window().findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(found != nullptr, action);
    found->trigger();
}

/// Holds the decoding of one file until opened; every other file is decoded at once.
class PathGate {
  public:
    explicit PathGate(std::string held) : held_(std::move(held)) {}
    void open() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool reached() const { return reached_; }
    zelk::SoundLoader loader() {
        return [this](const std::string& path) {
            if (path == held_) {
                reached_ = true;
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
            }
            return zelk::loadWorkingSound(path);
        };
    }

  private:
    std::string held_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::atomic<bool> reached_{false};
};

/// A project of a.wav (30 s) and b.wav (15 s), opened with a.wav moved away: slot 00 is
/// missing, 15 s of the 50 are taken.
struct MissingA {
    explicit MissingA(WindowHarness& h)
        : a(h.dir.file("a.wav")), b(h.dir.file("b.wav")), c(h.dir.file("c.wav")),
          project(h.dir.file("set.zsc")) {}

    void make(WindowHarness& h, const zelk::shaping::SoundEdits& bEdits = {}) {
        zelktest::writeSineWav(a, 30 * kSecond);
        zelktest::writeSineWav(b, 15 * kSecond);
        zelktest::writeSineWav(c, 30 * kSecond);
        zelk::project::Project made;
        zelk::project::Slot first;
        first.file = a;
        zelk::project::Slot second;
        second.file = b;
        second.edits = bEdits;
        made.filledSlots = {first, second};
        zelk::project::saveProject(project, made);
        std::filesystem::rename(a, a + ".away");
        h.openAnswer = {QString::fromStdString(project)};
        h.window().open_files();
        QVERIFY(settled(h));
        QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{0}));
    }
    void putBack() { std::filesystem::rename(a + ".away", a); }

    std::string a, b, c, project;
};

void activate(WindowHarness& h) {
    QApplication::setActiveWindow(&h.window());
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(&h.window(), &activated);
}

/// Undoes everything, redoes everything, checking the 50 s after each step and that every
/// step was taken.
void walkTheHistory(WindowHarness& h) {
    QUndoStack* stack = h.window().undoStack();
    while (stack->canUndo()) {
        const int index = stack->index();
        h.window().undo();
        QCOMPARE(stack->index(), index - 1);
        QVERIFY(h->slotTable().file_total_size() <= 50 * kSecond);
        QVERIFY(!h->message_label->text().startsWith(QStringLiteral("何らかの理由で")));
    }
    while (stack->canRedo()) {
        const int index = stack->index();
        h.window().redo();
        QCOMPARE(stack->index(), index + 1);
        QVERIFY(h->slotTable().file_total_size() <= 50 * kSecond);
        QVERIFY(!h->message_label->text().startsWith(QStringLiteral("何らかの理由で")));
    }
}

} // namespace

class DocumentTest : public QObject {
    Q_OBJECT

  private slots:
    void anOptionChangeIsUnsaved();
    void newStartsFromTheDefaults();
    void aSoundFoundAgainNeverPassesTheLimit_data();
    void aSoundFoundAgainNeverPassesTheLimit();
    void aSoundFoundWithoutRoomIsNotMissing();
    void aDropReadMeanwhileIsDecidedAgain();
    void anExportOverTheListsBankRepointsItsSlots();
    void anExportOverABankOnlyTheHistoryHoldsCutsTheHistory_data();
    void anExportOverABankOnlyTheHistoryHoldsCutsTheHistory();
    void closingDuringAReadWaitsForNoFile_data();
    void closingDuringAReadWaitsForNoFile();
};

void DocumentTest::anOptionChangeIsUnsaved() {
    WindowHarness h;
    h.dropSines({2400});
    const std::string project = h.dir.file("song.zsc");
    h.projectSaveAnswer = QString::fromStdString(project);
    trigger(h, "action_save");
    QVERIFY(!h.window().isWindowModified());

    h->chkbox_isApplyGain->click();
    QVERIFY(!h.window().isApplyGain());
    QVERIFY(h.window().isWindowModified());
    QCOMPARE(h->message_label->text(), QStringLiteral("音量の設定を変更しました。"));
    // Kept for a restart after a crash, as any unsaved change.
    h.window().recovery().saveNow();
    QVERIFY(QFileInfo::exists(h.window().recovery().file().path()));

    h.window().undo();
    QVERIFY(h.window().isApplyGain());
    QVERIFY(h->chkbox_isApplyGain->isChecked());
    QVERIFY(!h.window().isWindowModified());
    QCOMPARE(h->message_label->text(), QStringLiteral("音量の設定を元に戻しました。"));
    h.window().redo();
    QVERIFY(!h->chkbox_isApplyGain->isChecked());

    // Closing asks, and what is saved keeps the change.
    h.unsavedAnswer = zelk::app::UnsavedAnswer::Save;
    QVERIFY(h.window().project().confirmDiscard());
    QCOMPARE(h.unsavedQuestions, 1);
    QVERIFY(!zelk::project::readProject(project).options.gain);
    QVERIFY(!h.window().isWindowModified());
}

void DocumentTest::newStartsFromTheDefaults() {
    WindowHarness h;
    h.dropSines({2400});
    h->chkbox_isOutReset->setChecked(false);
    h->chkbox_isOutPlayCom->setChecked(false);
    QCOMPARE(h.window().undoStack()->count(), 3);
    trigger(h, "action_new");
    for (QCheckBox* box : {h->chkbox_isOutReset, h->chkbox_isOutPlayCom, h->chkbox_isApplyGain}) {
        QVERIFY(box->isChecked());
    }
    QVERIFY(h.window().isOutReset() && h.window().isOutPlay() && h.window().isApplyGain());
    QCOMPARE(h.window().undoStack()->count(), 0);
    QVERIFY(!h.window().isWindowModified());
}

void DocumentTest::aSoundFoundAgainNeverPassesTheLimit_data() {
    QTest::addColumn<bool>("trimmed");
    QTest::newRow("plain") << false;
    QTest::newRow("with a trimmed slot") << true;
}

void DocumentTest::aSoundFoundAgainNeverPassesTheLimit() {
    QFETCH(bool, trimmed);
    WindowHarness h;
    MissingA f(h);
    zelk::shaping::SoundEdits edits;
    if (trimmed) {
        edits.trimStart = kSecond;
        edits.trimEnd = 14 * kSecond;
    }
    f.make(h, edits);
    if (QTest::currentTestFailed()) {
        return;
    }
    if (trimmed) {
        // Widening the trim again later would need room the found sound has taken.
        zelk::shaping::SoundEdits wider = edits;
        wider.trimStart = 0;
        wider.trimEnd = 15 * kSecond;
        QVERIFY(h.window().edit_slot(1, wider, QStringLiteral("トリミング")));
        h.window().undo();
    }
    QVERIFY(h.dropFiles({f.c}));
    QCOMPARE(h->slotTable().file_total_number(), 3);
    h.window().undo();
    QCOMPARE(h->slotTable().file_total_number(), 2);

    f.putBack();
    activate(h);
    QVERIFY(settled(h));
    QCOMPARE(h->slotTable().soundlessCount(), 0);
    QCOMPARE(h->message_label->text(), QStringLiteral("見つからなかった音声が1個見つかりました。"));

    h.window().redo();
    QVERIFY(h->slotTable().file_total_size() <= 50 * kSecond);
    walkTheHistory(h);
    QVERIFY(h->slotTable().file_total_size() <= 50 * kSecond);
    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    QVERIFY(h.exportAndWait());
    QCOMPARE(h->message_label->text(), QStringLiteral("MIDIファイルの出力が完了しました。"));
}

// A sound that comes back while the list is too full is there, only without room: the list and
// the export say that, not that it is missing, and it is taken once room is made.
void DocumentTest::aSoundFoundWithoutRoomIsNotMissing() {
    WindowHarness h;
    MissingA f(h);
    f.make(h);
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(h.dropFiles({f.c}));
    f.putBack();
    activate(h);
    QVERIFY(settled(h));
    const zelk::SlotTable& table = h->slotTable();
    QVERIFY(table.row(0).lacksRoom() && !table.row(0).isMissing());
    QCOMPARE(table.missingCount(), 0);
    const QAbstractItemModel* list = h->tv->model();
    QVERIFY(list->data(list->index(0, 2), Qt::ToolTipRole)
                .toString()
                .startsWith(QStringLiteral("音声は見つかりましたが、合計が50秒を超えるため")));

    const std::string out = h.dir.file("out.mid");
    h.saveAnswer = QString::fromStdString(out);
    h.window().output_midi();
    QVERIFY(settled(h));
    QVERIFY(zelktest::waitForExport(h.window()));
    QCOMPARE(h->message_label->text(),
             QStringLiteral("合計が50秒を超えるため登録できない音声があります。1個の音声を削除する"
                            "か、ほかの音声を短くして下さい。"));
    QVERIFY(!std::filesystem::exists(out));

    h.clickRow(2);
    h.window().delete_selected_item();
    activate(h);
    QVERIFY(settled(h));
    QVERIFY(table.row(0).hasSound());
    h.saveAnswer = QString::fromStdString(out);
    QVERIFY(h.exportAndWait());
    QCOMPARE(h->message_label->text(), QStringLiteral("MIDIファイルの出力が完了しました。"));
}

void DocumentTest::aDropReadMeanwhileIsDecidedAgain() {
    WindowHarness h;
    MissingA f(h);
    f.make(h);
    if (QTest::currentTestFailed()) {
        return;
    }
    PathGate gate(f.c);
    h.window().pipeline()->setDecoder(gate.loader());
    QVERIFY(h.dropNoWait(h->tv->viewport(), {zelktest::fileUrl(f.c)}));
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
    // While c.wav is read, a.wav comes back and is found (the window activated).
    f.putBack();
    h.window().missingRecheck().start(h->slotTable());
    QVERIFY(QTest::qWaitFor([&] { return h->slotTable().soundlessCount() == 0; }, 20'000));
    gate.open();
    QVERIFY(settled(h));
    QCOMPARE(h->slotTable().file_total_number(), 2);
    QCOMPARE(h->slotTable().file_total_size(), 45 * kSecond);
    QCOMPARE(h->message_label->text(), zelktest::kTooLong);
    walkTheHistory(h);
}

/// Whether every bank sound of the list is the sound its bank file holds under its number now.
bool namesOnlySoundsOnDisk(WindowHarness& h) {
    const zelk::SlotTable& table = h->slotTable();
    for (int k = 0; k < table.file_total_number(); ++k) {
        const zelk::SoundSource& source = table.row(k).source;
        if (!source.isBankSound()) {
            continue;
        }
        const std::vector<zelk::SoundSource> now = zelk::soundsOfBank(source.file);
        if (static_cast<std::size_t>(source.bankSound) >= now.size() ||
            *now[static_cast<std::size_t>(source.bankSound)].codes != *source.codes) {
            return false;
        }
    }
    return true;
}

void DocumentTest::anExportOverTheListsBankRepointsItsSlots() {
    WindowHarness h;
    const std::string x = h.dir.file("x.wav");
    zelktest::writeSineWav(x, 3 * kSecond);
    const std::string bank = h.dir.file("old.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(1000), zelktest::codeRun(2000, 5)});
    QVERIFY(h.dropFiles({x, bank}));
    // The second sound of the bank trimmed: what the new bank holds is the trimmed sound.
    zelk::shaping::SoundEdits trim;
    trim.trimStart = 100;
    trim.trimEnd = 1100;
    QVERIFY(h.window().edit_slot(2, trim, QStringLiteral("トリミング")));
    const std::string project = h.dir.file("set.zsc");
    h.projectSaveAnswer = QString::fromStdString(project);
    trigger(h, "action_save");

    // Exported back over the bank the list takes two sounds from.
    h.saveAnswer = QString::fromStdString(bank);
    QVERIFY(h.exportAndWait());
    QCOMPARE(h->message_label->text(), QStringLiteral("MIDIファイルの出力が完了しました。"));
    // The slots now name the new bank's sounds, numbered as the slots are, the trim applied.
    QCOMPARE(h->slotTable().row(1).source.shownPath(), bank + " #01");
    QCOMPARE(h->slotTable().row(2).source.shownPath(), bank + " #02");
    QVERIFY(h->slotTable().row(2).source.edits.isEmpty());
    QCOMPARE(h->slotTable().row(2).source.codes->size(), std::size_t{1000});
    // An unsaved change: the project on disk still names the old sounds.
    QVERIFY(h.window().isWindowModified());
    // No step leads back to the old bank's sounds, which no file holds any more.
    trigger(h, "action_undo");
    trigger(h, "action_redo");
    QVERIFY(!h.window().undoStack()->canUndo());
    QVERIFY(!h.window().undoStack()->canRedo());
    QVERIFY(namesOnlySoundsOnDisk(h));
    QVERIFY(h.window().isWindowModified());

    // Saved and opened again, the project finds its sounds, and the next export is the same
    // bank byte for byte.
    trigger(h, "action_save");
    const std::vector<std::uint8_t> written = zelktest::readBytes(bank);
    trigger(h, "action_new");
    h.openAnswer = {QString::fromStdString(project)};
    h.window().open_files();
    QVERIFY(settled(h));
    QCOMPARE(h->slotTable().soundlessCount(), 0);
    QCOMPARE(h->slotTable().file_total_number(), 3);
    const std::string again = h.dir.file("again.mid");
    h.saveAnswer = QString::fromStdString(again);
    QVERIFY(h.exportAndWait());
    QVERIFY(zelktest::readBytes(again) == written);
    // What the command line builds from it finds every sound as well.
    const zelk::project::Project saved = zelk::project::readProject(project);
    for (std::size_t i = 0; i < saved.filledSlots.size(); ++i) {
        const zelk::project::SlotCheck check =
            zelk::project::checkSlot(saved.filledSlots[i], i, project, {});
        QVERIFY2(check.ok(), check.refusal.c_str());
    }
}

void DocumentTest::anExportOverABankOnlyTheHistoryHoldsCutsTheHistory_data() {
    QTest::addColumn<bool>("overTheBank");
    QTest::newRow("over the bank an undo would bring back") << true;
    QTest::newRow("over another file: the history stays") << false;
}

void DocumentTest::anExportOverABankOnlyTheHistoryHoldsCutsTheHistory() {
    QFETCH(bool, overTheBank);
    WindowHarness h;
    const std::string x = h.dir.file("x.wav");
    zelktest::writeSineWav(x, kSecond);
    const std::string bank = h.dir.file("old.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(1000), zelktest::codeRun(2000, 5)});
    QVERIFY(h.dropFiles({x, bank}));
    // The bank's sounds deleted: only the history holds them now.
    h.clickRow(1);
    h.clickRow(2, Qt::ControlModifier);
    QTest::keyClick(h->tv, Qt::Key_Delete);
    QCOMPARE(h->slotTable().file_total_number(), 1);
    QVERIFY(h.window().undoStack()->canUndo());

    const std::string output = overTheBank ? bank : h.dir.file("other.mid");
    h.saveAnswer = QString::fromStdString(output);
    QVERIFY(h.exportAndWait());
    QCOMPARE(h.window().undoStack()->canUndo(), !overTheBank);
    QCOMPARE(h->message_label->toolTip().contains(QStringLiteral("元に戻せません")), overTheBank);
    trigger(h, "action_undo");
    QCOMPARE(h->slotTable().file_total_number(), overTheBank ? 1 : 3);
    QVERIFY(namesOnlySoundsOnDisk(h));
    QVERIFY(h.window().isWindowModified());
}

void DocumentTest::closingDuringAReadWaitsForNoFile_data() {
    QTest::addColumn<bool>("project");
    QTest::newRow("a drop") << false;
    QTest::newRow("開く… of a project") << true;
}

void DocumentTest::closingDuringAReadWaitsForNoFile() {
    QFETCH(bool, project);
    WindowHarness h;
    const std::string held = h.dir.file("held.wav");
    zelktest::writeSineWav(held, kSecond);
    const std::string set = h.dir.file("set.zsc");
    zelk::project::Project made;
    zelk::project::Slot slot;
    slot.file = held;
    made.filledSlots = {slot};
    zelk::project::saveProject(set, made);

    PathGate gate(held);
    h.window().pipeline()->setDecoder(gate.loader());
    if (project) {
        h.openAnswer = {QString::fromStdString(set)};
        h.window().open_files();
    } else {
        QVERIFY(h.dropNoWait(h->tv->viewport(), {zelktest::fileUrl(held)}));
    }
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
    // Closed while the file is still held on its worker: the window has waited for nothing.
    QVERIFY(h.window().close());
    QVERIFY(!h.window().intake().isBusy());
    QVERIFY(!h.window().project().isBusy());
    QVERIFY(!h.window().jobs().isBusy());
    QCOMPARE(h->slotTable().file_total_number(), 0);
    gate.open();
    // Its answer, when it comes, goes nowhere.
    QTest::qWait(50);
    QCOMPARE(h->slotTable().file_total_number(), 0);
}

ZELK_WINDOW_TEST_MAIN(DocumentTest)
#include "test_window_document.moc"
