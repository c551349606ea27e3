// ファイルを探す: a missing slot pointed at a file the user chose (through the injected dialog),
// its edits kept, the other missing slots found beside it by name in the same step; a bank's
// sound takes the same number from the chosen bank; a file shorter than the slot's trim is
// refused with the list left as it was; undo makes the slots missing again. Only files that sat
// beside the chosen slot's follow it, and a bank's sound is found under any number of a bank
// written again, when relinking, looking again and opening a project.
#include "bank_fixture.hpp"
#include "core/project/project_file.hpp"
#include "intake/intake_controller.hpp"
#include "list/missing_recheck.hpp"
#include "list/relink_controller.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "project/project_controller.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"
#include "worker_gate.hpp"

#include <QAction>
#include <QUndoStack>
#include <filesystem>

using zelktest::WindowHarness;

namespace {

// True once project, intake, missing recheck and relink are all idle together, false if 20 seconds
// pass first. It returns a bool rather than verifying itself so that the caller's own QVERIFY
// stops the test at the right place.
bool settled(WindowHarness& h) {
    return QTest::qWaitFor(
        [&] {
            return !h.window().project().isBusy() && !h.window().intake().isBusy() &&
                   !h.window().missingRecheck().isBusy() && !h.window().relink().isBusy();
        },
        20'000);
}

// Runs a menu action by its object name. QAction::trigger() does nothing on a disabled action, so
// that case is checked first and fails by name instead of passing silently. QVERIFY2 returns only
// from this helper: after a failure the test is marked failed, but the calling function still goes
// on.
void trigger(WindowHarness& h, const char* name) {
    QAction* found = h.window().findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY2(found != nullptr, name);
    QVERIFY2(found->isEnabled(), name);
    found->trigger();
}

// Edits with just a trim set, the rest left at their defaults. The range is half-open: trimmed(20,
// 400) keeps 380 codes.
zelk::shaping::SoundEdits trimmed(std::int64_t start, std::int64_t end) {
    zelk::shaping::SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    return edits;
}

// The part of a row's text after its first '|', so "-|/x/b.wav" gives "/x/b.wav". The row must
// exist, as the index is not checked.
std::string pathCell(WindowHarness& h, int row) {
    const std::string cells = h.rows()[static_cast<std::size_t>(row)];
    return cells.substr(cells.find('|') + 1);
}

QString status(WindowHarness& h) {
    return h->message_label->text();
}

/// a.wav, b.wav (trimmed to 100–4000) and a bank of two sounds (the second trimmed), saved as
/// a project and exported by hand; then b.wav and the bank moved into the folder "moved" and
/// the project opened again, three slots missing.
struct Fixture {
    // Only works out the paths under the harness's folder; nothing is on disk until make() runs. A
    // test may therefore build a Fixture just to use answer().
    explicit Fixture(WindowHarness& h)
        : a(h.dir.file("a.wav")), b(h.dir.file("b.wav")), bank(h.dir.file("old.mid")),
          byHand(h.dir.file("by_hand.mid")), project(h.dir.file("set.zsc")),
          moved(h.dir.file("moved")) {}

    // The files are dropped in the order that fixes the slots: 0 is a.wav, 1 is b.wav, 2 and 3 are
    // the bank's sounds 0 and 1. A check that fails in here leaves make() alone, not the test that
    // called it.
    void make(WindowHarness& h) {
        zelktest::writeSineWav(a, 2400);
        // 0.2 s at 48000 Hz, which is 4800 frames at the 24000 per second the trims count in, so
        // the trim's end at 4000 lies inside the sound.
        zelktest::writeSineWav(b, 9600, 48000, 2);
        zelktest::writeBank(bank, {zelktest::codeRun(300), zelktest::codeRun(500, 7)});
        QVERIFY(h.dropFiles({a, b, bank}));
        QVERIFY(h.window().edit_slot(1, trimmed(100, 4000), QStringLiteral("トリミング")));
        QVERIFY(h.window().edit_slot(3, trimmed(20, 400), QStringLiteral("トリミング")));
        // The export has to come before the files move: it is the reference that a relinked list
        // is later compared with, byte for byte.
        h.saveAnswer = QString::fromStdString(byHand);
        QVERIFY(h.exportAndWait());
        h.projectSaveAnswer = QString::fromStdString(project);
        trigger(h, "action_save");
        std::filesystem::create_directory(moved);
        std::filesystem::rename(b, movedFile("b.wav"));
        std::filesystem::rename(bank, movedFile("old.mid"));
        // The list is emptied so that the slots come back from the project file alone, which still
        // names the old places of b.wav and the bank.
        trigger(h, "action_new");
        h.openAnswer = {QString::fromStdString(project)};
        h.window().open_files();
        QVERIFY(settled(h));
        // a.wav never moved, so slot 0 has its sound and serves as the slot that is not missing.
        QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1, 2, 3}));
    }

    std::string movedFile(const std::string& name) const {
        return (std::filesystem::path(moved) / name).string();
    }

    /// The dialog answers `file` and records that it was asked.
    void answer(WindowHarness& h, const std::string& file) {
        // The lambda keeps `this` to count the calls, so the Fixture must stay where it is and
        // outlive any later use of the dialog. The path is copied. The answer stays in force until
        // setDialog is called again.
        h.window().relink().setDialog([this, file](QWidget*, const QString&) {
            ++asked;
            return std::optional<QString>(QString::fromStdString(file));
        });
    }

    std::string a, b, bank, byHand, project, moved;
    int asked = 0;
};

} // namespace

// The tests share no state: each builds its own window and its own files, so they can be run
// singly or in another order.
class RelinkTest : public QObject {
    Q_OBJECT

  private slots:
    void entryOnlyForAMissingSlot();
    void theChosenFileAndTheOnesBesideItTakeTheirSlots();
    void aBankSoundTakesTheSameNumberFromTheChosenBank();
    void aFileShorterThanTheTrimIsRefused();
    void aFileThatWouldPassFiftySecondsIsRefused();
    void anAnswerForASlotChangedMeanwhileIsDropped();
    void onlyFilesBesideTheChosenSlotsFollowIt();
    void aBankHoldingTheSoundUnderAnotherNumberIsTaken();
    void aProjectWhoseBankWasWrittenAgainOpensWithAStepToTheNewNumbers();
    void lookingAgainFindsABankSoundUnderItsNewNumber();
};

// The entry follows the selected row: off for slot 0, whose file is in place, and on for slot 1,
// whose file has moved.
void RelinkTest::entryOnlyForAMissingSlot() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    QAction* entry = h.window().findChild<QAction*>("action_relink");
    QCOMPARE(entry->text(), QStringLiteral("ファイルを探す…"));
    h.clickRow(0);
    QVERIFY(!entry->isEnabled());
    h.clickRow(1);
    QVERIFY(entry->isEnabled());
}

// One answer for slot 1 has to bring back slots 2 and 3 as well, because old.mid lies beside the
// chosen b.wav under its old name.
void RelinkTest::theChosenFileAndTheOnesBesideItTakeTheirSlots() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    QUndoStack* stack = h.window().undoStack();
    const int steps = stack->count();
    // A copy of the table with its three slots missing, kept so that the sizes line after undo can
    // be compared with the one before relinking.
    const zelk::SlotTable missing = h->slotTable();

    f.answer(h, f.movedFile("b.wav"));
    h.clickRow(1);
    trigger(h, "action_relink");
    QVERIFY(settled(h));
    // The dialog came up once, for the selected slot; the two bank sounds were found without
    // asking.
    QCOMPARE(f.asked, 1);
    QCOMPARE(status(h), QStringLiteral("3個の音声のファイルを探しました。"));
    QCOMPARE(h->slotTable().soundlessCount(), 0);
    QCOMPARE(pathCell(h, 1), f.movedFile("b.wav"));
    QCOMPARE(pathCell(h, 2), f.movedFile("old.mid") + " #00");
    QCOMPARE(pathCell(h, 3), f.movedFile("old.mid") + " #01");
    // Edits kept: the export is the one made by hand before the files moved.
    QCOMPARE(h->slotTable().row(1).source.edits, trimmed(100, 4000));
    QCOMPARE(h->slotTable().row(3).source.edits, trimmed(20, 400));
    // Three slots changed in one undo step, so a single undo below takes all of them back.
    QCOMPARE(stack->count(), steps + 1);
    h.saveAnswer = QString::fromStdString(h.dir.file("again.mid"));
    QVERIFY(h.exportAndWait());
    QVERIFY(zelktest::readBytes(h.dir.file("again.mid")) == zelktest::readBytes(f.byHand));

    // The state is checked with no wait after undo and redo, so both must take effect before they
    // return. Undo also has to put back the old path, not just drop the sound.
    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("ファイルの付け替えを元に戻しました。"));
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1, 2, 3}));
    QCOMPARE(h->slotTable().fileSizesLine(), missing.fileSizesLine());
    QCOMPARE(h.rows()[1], "-|" + f.b);
    h.window().redo();
    QCOMPARE(h->slotTable().soundlessCount(), 0);
}

// Slot 3 is the one asked about, yet slot 2 follows, since both came from the same old bank. The
// chosen file's new name does not matter for that. Slot 1 stays missing.
void RelinkTest::aBankSoundTakesTheSameNumberFromTheChosenBank() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    // The bank under another name; b.wav is not beside it.
    const std::string renamed = h.dir.file("renamed.mid");
    std::filesystem::rename(f.movedFile("old.mid"), renamed);
    f.answer(h, renamed);
    h.clickRow(3);
    trigger(h, "action_relink");
    QVERIFY(settled(h));
    QCOMPARE(status(h), QStringLiteral("2個の音声のファイルを探しました。"));
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1}));
    QCOMPARE(h->slotTable().row(2).source.bankSound, 0);
    QCOMPARE(h->slotTable().row(3).source.bankSound, 1);
    // The slot holds all 500 codes of the sound, untrimmed; only the size reported below counts
    // the trim, 400 - 20 = 380.
    QCOMPARE(*h->slotTable().row(3).source.codes, zelktest::codeRun(500, 7));
    QCOMPARE(h->slotTable().row(3).source.edits, trimmed(20, 400));
    QCOMPARE(h->slotTable().file_sizes()[3], std::int64_t{380});
}

// A refusal is complete: no undo step, the old path still in the slot, and the file that was
// turned down named in the tooltip.
void RelinkTest::aFileShorterThanTheTrimIsRefused() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    const std::string shorter = h.dir.file("short.wav");
    zelktest::writeSineWav(shorter, 2000); // the slot keeps frames up to 4000
    // Count and table are taken after make(), so that only what the relink itself does can make a
    // difference.
    QUndoStack* stack = h.window().undoStack();
    const int steps = stack->count();
    const zelk::SlotTable before = h->slotTable();

    f.answer(h, shorter);
    h.clickRow(1);
    trigger(h, "action_relink");
    QVERIFY(settled(h));
    QCOMPARE(status(h),
             QStringLiteral("選んだファイルでは置き換えられません。ファイルがトリミングの範囲より"
                            "短いため、編集を保てません。"));
    QVERIFY(h->message_label->toolTip().contains(QString::fromStdString(shorter)));
    QCOMPARE(stack->count(), steps);
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1, 2, 3}));
    QCOMPARE(h->slotTable().row(1).source.file, f.b);
    QCOMPARE(h->slotTable().fileSizesLine(), before.fileSizesLine());

    // A dialog cancelled changes nothing either.
    h.window().relink().setDialog([](QWidget*, const QString&) { return std::nullopt; });
    trigger(h, "action_relink");
    QVERIFY(!h.window().relink().isBusy());
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1, 2, 3}));
}

// At 24000 frames a second, 50 s are 1,200,000 frames. Slot 0 and the filler take 2400 + 1,195,000
// = 1,197,400, which leaves 2600, and slot 1's trim needs 4000 - 100 = 3900.
void RelinkTest::aFileThatWouldPassFiftySecondsIsRefused() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    // 0.1 s + 49.8 s: slot 01's 0.1625 s no longer fits.
    const std::string filler = h.dir.file("filler.wav");
    zelktest::writeSineWav(filler, 1'195'000);
    QVERIFY(h.dropFiles({filler}));
    const zelk::SlotTable before = h->slotTable();
    const int steps = h.window().undoStack()->count();

    f.answer(h, f.movedFile("b.wav"));
    h.clickRow(1);
    trigger(h, "action_relink");
    QVERIFY(settled(h));
    QCOMPARE(status(h), QStringLiteral("選んだファイルでは置き換えられません。音声が50秒を超えて"
                                       "います。"));
    QCOMPARE(h.window().undoStack()->count(), steps);
    // The bank beside b.wav is not taken either: when the chosen file is refused, nothing that
    // would have followed it is put in.
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1, 2, 3}));
    QCOMPARE(h->slotTable().fileSizesLine(), before.fileSizesLine());
}

// The gate is declared before the window, so it is destroyed after it and is still there for a
// decoder that the window may be running.
void RelinkTest::anAnswerForASlotChangedMeanwhileIsDropped() {
    zelktest::Gate gate;
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    f.answer(h, f.movedFile("b.wav"));
    // Set only after make(), whose own drops and opening would otherwise be held at the gate too.
    h.window().pipeline()->setDecoder(gate.loader());
    h.clickRow(1);
    trigger(h, "action_relink");
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
    QVERIFY(gate.reachedOffTheWindowThread());
    // The slot asked about is deleted while its file is checked.
    h.window().delete_selected_item();
    // Counted after the deletion, which may add a step of its own; the late answer must add none.
    const int steps = h.window().undoStack()->count();
    gate.open();
    QVERIFY(settled(h));
    // Old slots 2 and 3 moved up to 1 and 2. Row 1 is now a bank sound, so an answer applied by
    // row number alone would land on the wrong slot.
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1, 2}));
    QCOMPARE(h.window().undoStack()->count(), steps);
}

// Four missing slots, each a different case: 0 is the one asked about, 2 follows it, 1 has a file
// of the right name that is too short for its trim, and 3 shares its file name with slot 0 but
// came from another folder.
void RelinkTest::onlyFilesBesideTheChosenSlotsFollowIt() {
    WindowHarness h;
    namespace fs = std::filesystem;
    fs::create_directories(h.dir.file("kitA"));
    fs::create_directories(h.dir.file("kitB"));
    const std::string kick = h.dir.file("kitA/kick.wav");
    const std::string snare = h.dir.file("kitA/snare.wav");
    const std::string hat = h.dir.file("kitA/hat.wav");
    const std::string otherKick = h.dir.file("kitB/kick.wav");
    zelktest::writeSineWav(kick, 2400);
    zelktest::writeSineWav(snare, 9600);
    zelktest::writeSineWav(hat, 2400);
    zelktest::writeSineWav(otherKick, 4800);
    QVERIFY(h.dropFiles({kick, snare, hat, otherKick}));
    QVERIFY(h.window().edit_slot(1, trimmed(100, 4000), QStringLiteral("トリミング")));
    const std::string project = h.dir.file("set.zsc");
    h.projectSaveAnswer = QString::fromStdString(project);
    trigger(h, "action_save");
    // kitA moved (its snare made shorter than the slot's trim meanwhile), kitB gone.
    fs::rename(h.dir.file("kitA"), h.dir.file("new"));
    zelktest::writeSineWav(h.dir.file("new/snare.wav"), 2000);
    fs::remove_all(h.dir.file("kitB"));
    trigger(h, "action_new");
    h.openAnswer = {QString::fromStdString(project)};
    h.window().open_files();
    QVERIFY(settled(h));
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{0, 1, 2, 3}));

    // new/kick.wav is there, but kitB's kick is another sound than kitA's.
    Fixture f(h);
    f.answer(h, h.dir.file("new/kick.wav"));
    h.clickRow(0);
    trigger(h, "action_relink");
    QVERIFY(settled(h));
    QCOMPARE(status(h), QStringLiteral("2個の音声のファイルを探しました。"));
    // A file beside the chosen one that does not fit leaves only its own slot missing; it does not
    // undo the rest of the step, unlike a refusal of the chosen file.
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1, 3}));
    QCOMPARE(pathCell(h, 2), h.dir.file("new/hat.wav"));
    QCOMPARE(h->slotTable().row(1).source.file, snare);
    QCOMPARE(h->slotTable().row(3).source.file, otherKick);
    // The tooltip lists the slots that changed, by number with old and new path, and leaves out
    // those that stayed missing.
    const QString tip = h->message_label->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("00: ") + QString::fromStdString(kick)), qPrintable(tip));
    QVERIFY2(tip.contains(QString::fromStdString(h.dir.file("new/hat.wav"))), qPrintable(tip));
    QVERIFY2(!tip.contains(QStringLiteral("01: ")) && !tip.contains(QStringLiteral("03: ")),
             qPrintable(tip));
}

// Number 0 in the rebuilt bank is codeRun(100, 3), so keeping the numbers would give both slots
// the wrong sound. Slot 2 has to go from 0 to 1 and slot 3 from 1 to 2, its trim kept.
void RelinkTest::aBankHoldingTheSoundUnderAnotherNumberIsTaken() {
    WindowHarness h;
    Fixture f(h);
    f.make(h);
    // The bank written again with a sound in front of the list's two.
    const std::string rebuilt = h.dir.file("rebuilt.mid");
    zelktest::writeBank(
        rebuilt, {zelktest::codeRun(100, 3), zelktest::codeRun(300), zelktest::codeRun(500, 7)});
    f.answer(h, rebuilt);
    h.clickRow(2);
    trigger(h, "action_relink");
    QVERIFY(settled(h));
    QCOMPARE(status(h), QStringLiteral("2個の音声のファイルを探しました。"));
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{1}));
    QCOMPARE(h->slotTable().row(2).source.bankSound, 1);
    QCOMPARE(h->slotTable().row(3).source.bankSound, 2);
    QCOMPARE(*h->slotTable().row(3).source.codes, zelktest::codeRun(500, 7));
    QCOMPARE(h->slotTable().row(3).source.edits, trimmed(20, 400));
}

/// A project naming both sounds of a bank, then the bank written again with another sound in
/// front: the same two sounds, numbers 1 and 2 now.
struct RenumberedBank {
    explicit RenumberedBank(WindowHarness& h)
        : bank(h.dir.file("old.mid")), project(h.dir.file("set.zsc")) {}

    // Leaves an empty list and a project that names the sounds as 0 and 1. It must run before
    // writeAgain(), or the project would be saved with the new order.
    void make(WindowHarness& h) {
        zelktest::writeBank(bank, {zelktest::codeRun(300), zelktest::codeRun(500, 7)});
        QVERIFY(h.dropFiles({bank}));
        QVERIFY(h.window().edit_slot(1, trimmed(20, 400), QStringLiteral("トリミング")));
        h.projectSaveAnswer = QString::fromStdString(project);
        trigger(h, "action_save");
        trigger(h, "action_new");
    }
    // Same path, other contents: the bank is not missing as a file, only its numbers no longer
    // fit.
    void writeAgain() const {
        zelktest::writeBank(
            bank, {zelktest::codeRun(100, 3), zelktest::codeRun(300), zelktest::codeRun(500, 7)});
    }

    std::string bank, project;
};

// Opening leaves the renumbering as an undo step on top of the project as read. Undoing it shows
// the two slots missing and the window unmodified, so the clean state is the project with its old
// numbers.
void RelinkTest::aProjectWhoseBankWasWrittenAgainOpensWithAStepToTheNewNumbers() {
    WindowHarness h;
    RenumberedBank f(h);
    f.make(h);
    f.writeAgain();
    h.openAnswer = {QString::fromStdString(f.project)};
    h.window().open_files();
    QVERIFY(settled(h));
    QCOMPARE(h->slotTable().soundlessCount(), 0);
    QCOMPARE(pathCell(h, 0), f.bank + " #01");
    QCOMPARE(pathCell(h, 1), f.bank + " #02");
    QCOMPARE(h->slotTable().row(1).source.edits, trimmed(20, 400));
    // The new numbers are a change: saved, the project names them.
    QVERIFY(h.window().isWindowModified());
    h.window().undo();
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{0, 1}));
    QVERIFY(!h.window().isWindowModified());
    h.window().redo();
    // Saved after redo, so the file must now hold 1 and 2; reading it back checks what is on disk
    // rather than what is in the window.
    trigger(h, "action_save");
    const zelk::project::Project saved = zelk::project::readProject(f.project);
    QCOMPARE(saved.filledSlots[0].bankSound, 1);
    QCOMPARE(saved.filledSlots[1].bankSound, 2);
}

// The bank is removed before the project is opened, so opening can find nothing and the later
// recheck alone has to do the renumbering, in one step that marks the window modified.
void RelinkTest::lookingAgainFindsABankSoundUnderItsNewNumber() {
    WindowHarness h;
    RenumberedBank f(h);
    f.make(h);
    std::filesystem::remove(f.bank);
    h.openAnswer = {QString::fromStdString(f.project)};
    h.window().open_files();
    QVERIFY(settled(h));
    QCOMPARE(h->slotTable().soundlessSlots(), (std::vector<int>{0, 1}));
    const int steps = h.window().undoStack()->count();
    f.writeAgain();
    h.window().missingRecheck().start(h->slotTable());
    QVERIFY(settled(h));
    QCOMPARE(h->slotTable().soundlessCount(), 0);
    QCOMPARE(pathCell(h, 1), f.bank + " #02");
    QCOMPARE(h.window().undoStack()->count(), steps + 1);
    QVERIFY(h.window().isWindowModified());
}

// RelinkTest is declared in a .cpp, so its moc output has to be included below; without it the
// Q_OBJECT class does not link.
ZELK_WINDOW_TEST_MAIN(RelinkTest)
#include "test_window_relink.moc"
