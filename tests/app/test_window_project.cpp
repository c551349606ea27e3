// Projects in the window: a saved list comes back as it was (sounds, edits, options) and saves
// to the same bytes, an opened project exports what the same list made by hand exports, the
// title and its modified mark, the question before unsaved changes are lost, and projects that
// cannot be taken leaving the list alone.
#include "bank_fixture.hpp"
#include "intake/intake_controller.hpp"
#include "limits.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "project/unsaved_question.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"
#include "worker_gate.hpp"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

using zelk::app::UnsavedAnswer;
using zelktest::WindowHarness;

// Lets UnsavedAnswer be a column type in the test data: addColumn and QFETCH pass it through Qt's
// meta-type system. Qt wants the macro outside every namespace, so it stands above the anonymous
// one.
Q_DECLARE_METATYPE(UnsavedAnswer)

namespace {

const QString kSaved = QStringLiteral("プロジェクトを保存しました。");
const QString kOpened = QStringLiteral("プロジェクトを開きました。");
// Only the first half of the status line: the reason is appended to it, so a test compares prefix
// and reason as one text.
const QString kCannotOpen = QStringLiteral("プロジェクトを開けません。");
// The title with no project and no changes. Otherwise "name[*] — " goes in front of it.
// windowTitle() returns the "[*]" placeholder as it was set, so the tests compare it literally and
// ask isWindowModified() for the mark itself.
const QString kPlainTitle =
    QStringLiteral("ZelkSampleConv Ver.") + QString::fromUtf8(zelk::VER_STRINGS);

// Runs the event loop until the project, the intake and the preview are all idle, or gives false
// after 20 s. All three are asked because the work goes on after the project itself has been read.
// A test that wants the moment in between waits for project().isBusy() alone.
bool waitForProject(WindowHarness& h) {
    return QTest::qWaitFor(
        [&] {
            return !h.window().project().isBusy() && !h.window().intake().isBusy() &&
                   !h.window().preview().isWorking();
        },
        20'000);
}

void trigger(WindowHarness& h, const char* action) {
    QAction* found = h.window().findChild<QAction*>(QString::fromLatin1(action));
    // Stops before the null pointer is used. A failed QVERIFY leaves only the function it stands
    // in, so the calling test records the failure and runs on; the same goes for openProject.
    QVERIFY2(found != nullptr, action);
    found->trigger();
}

// A checkbox set to the value it already has emits nothing, so only real changes add undo steps.
// Tests that count steps rely on this.
void setOptions(WindowHarness& h, bool reset, bool play, bool gain) {
    h->chkbox_isOutReset->setChecked(reset);
    h->chkbox_isOutPlayCom->setChecked(play);
    h->chkbox_isApplyGain->setChecked(gain);
}

// In the order of setOptions' parameters: reset, play, gain.
std::vector<bool> optionsOf(WindowHarness& h) {
    return {h->chkbox_isOutReset->isChecked(), h->chkbox_isOutPlayCom->isChecked(),
            h->chkbox_isApplyGain->isChecked()};
}

// Every edit other than the trim keeps its default, so a caller can add more to the result, such
// as a fade.
zelk::shaping::SoundEdits trimmed(std::int64_t start, std::int64_t end) {
    zelk::shaping::SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    return edits;
}

/// Opens `project` as the open dialog would give it, and waits until it is in or refused.
void openProject(WindowHarness& h, const std::string& project) {
    h.openAnswer = {QString::fromStdString(project)};
    h.window().open_files();
    QVERIFY(waitForProject(h));
}

/// a.wav and b.wav dropped, b.wav trimmed, the gain turned off, saved as `project`.
std::vector<zelk::SoundSource> saveEditedList(WindowHarness& h, const std::string& project) {
    if (h.dropSines({4800, 9600}).empty()) {
        // An empty list makes the caller's check for two sources fail, since a QVERIFY cannot be
        // used in a function that returns a value.
        return {};
    }
    h.window().edit_slot(1, trimmed(1200, 7200), QStringLiteral("トリミング"));
    setOptions(h, true, false, false);
    h.projectSaveAnswer = QString::fromStdString(project);
    trigger(h, "action_save");
    // Taken after the save, so that a reopened list is compared with what the project file was
    // written from.
    return h->slotTable().sources();
}

void writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps the bytes as given on every platform. The temporary stream closes at the
    // end of the statement, so the file is complete before anything reads it.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// Qt Test runs each private slot as a test, and runs a slot once per row where a function of the
// same name ending in _data exists. Each test makes its own harness and sets the answers its
// dialogs will give (openAnswer, saveAnswer, projectSaveAnswer, unsavedAnswer) before the action
// that would show them. The harness counts the questions and save dialogs, so a test can also
// prove that none appeared.
class ProjectTest : public QObject {
    Q_OBJECT

  private slots:
    void saveThenOpenGivesTheSameListAndBytes();
    void openedProjectExportsWhatTheListByHandExports();
    void openedSoundsAreDecodedOnce();
    void failedSaveSaysWhyAndChangesNothing();
    void readOnAWorkerWithDropsFollowing();
    void titleFollowsTheUndoStack();
    void unsavedQuestionOnClose_data();
    void unsavedQuestionOnClose();
    void unsavedQuestionOnNew();
    void refusedProjectsLeaveTheList_data();
    void refusedProjectsLeaveTheList();
    void soundsPastFiftySecondsOpenAsMissing();
    void aShortenedFileOpensAsASlotWithoutItsSound();
    void projectOnlyAlone();
    void fileMenuAndQuestionBox();
    void sizeKeptAcrossRuns();
};

// Makes the round trip twice over: first the list in memory is compared with the one saved, then
// the file written from the reopened list with the first file, byte for byte.
void ProjectTest::saveThenOpenGivesTheSameListAndBytes() {
    WindowHarness h;
    const std::string project = h.dir.file("work.zsc");
    const std::vector<zelk::SoundSource> saved = saveEditedList(h, project);
    QCOMPARE(saved.size(), std::size_t{2});
    QCOMPARE(h.projectSaveDialogCalls, 1);
    QCOMPARE(h->message_label->text(), kSaved);
    const std::vector<std::uint8_t> firstBytes = zelktest::readBytes(project);
    const std::vector<std::string> rows = h.rows();

    // A new list, the options changed, then the project again: all of it comes back.
    trigger(h, "action_new");
    QCOMPARE(h->slotTable().file_total_number(), 0);
    // The opposite of the saved options (true, false, false) in all three, so none of them can
    // match later merely by having been left alone.
    setOptions(h, false, true, true);
    openProject(h, project);
    QCOMPARE(h->message_label->text(), kOpened);
    QVERIFY(h->slotTable().sources() == saved);
    QCOMPARE(h.rows(), rows);
    QCOMPARE(optionsOf(h), (std::vector<bool>{true, false, false}));
    // Opening is not a step that can be undone: it starts an empty history, and the list counts as
    // unchanged from its file.
    QCOMPARE(h.window().undoStack()->count(), 0);
    QVERIFY(h.window().undoStack()->isClean());

    // Ctrl+S saves under the project's name without asking, to the very same bytes.
    std::filesystem::remove(project);
    QTest::keyClick(h->tv, Qt::Key_S, Qt::ControlModifier);
    // Still the one dialog of the first save: the opened project supplied the name.
    QCOMPARE(h.projectSaveDialogCalls, 1);
    QCOMPARE(h->message_label->text(), kSaved);
    // The file was removed just before, so these bytes can only come from this save.
    QVERIFY(zelktest::readBytes(project) == firstBytes);

    // Ctrl+Shift+S asks again (the dialog gives a name its ".zsc").
    h.projectSaveAnswer = QString::fromStdString(h.dir.file("copy.zsc"));
    QTest::keyClick(h->tv, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(h.projectSaveDialogCalls, 2);
    QVERIFY(std::filesystem::exists(h.dir.file("copy.zsc")));
    // Saving under another name makes that name the window's project.
    QVERIFY(h.window().windowTitle().startsWith(QStringLiteral("copy[*]")));
}

// Compares whole exported files, which takes in the edits, the order of the sounds and the options
// at once. One source is a WAV file and the other a bank exported here first, so that the project
// has to bring back sounds that are not files of their own.
void ProjectTest::openedProjectExportsWhatTheListByHandExports() {
    WindowHarness h;
    const std::vector<std::string> wavs = h.dropSines({2400, 4800});
    QCOMPARE(wavs.size(), std::size_t{2});
    const std::string bank = h.dir.file("bank.mid");
    h.saveAnswer = QString::fromStdString(bank);
    QVERIFY(h.exportAndWait());

    // By hand: a WAV file with its edits, then the bank's sounds, one of them trimmed.
    trigger(h, "action_new");
    const std::string c = h.dir.file("c.wav");
    zelktest::writeSineWav(c, 7200, 48000, 2);
    QVERIFY(h.dropFiles({c, bank}));
    // One slot for c.wav and then two for the bank's sounds: index 0 is the WAV file, index 2 the
    // bank's second sound.
    QCOMPARE(h->slotTable().file_total_number(), 3);
    zelk::shaping::SoundEdits faded = trimmed(100, 3000);
    faded.fadeInMs = 10;
    faded.isRemoveDc = true;
    QVERIFY(h.window().edit_slot(0, faded, QStringLiteral("フェードイン")));
    QVERIFY(h.window().edit_slot(2, trimmed(200, 4000), QStringLiteral("トリミング")));
    setOptions(h, false, true, true);
    const std::string byHand = h.dir.file("by_hand.mid");
    h.saveAnswer = QString::fromStdString(byHand);
    QVERIFY(h.exportAndWait());
    const std::string project = h.dir.file("list.zsc");
    h.projectSaveAnswer = QString::fromStdString(project);
    trigger(h, "action_save");

    trigger(h, "action_new");
    // Reset and gain now differ from the list made by hand, so the exports can only agree if the
    // project sets them back.
    setOptions(h, true, true, false);
    // A project dropped on the window opens as Ctrl+O opens it.
    h.dropFiles({project});
    QVERIFY(waitForProject(h));
    QCOMPARE(h->message_label->text(), kOpened);
    const std::string opened = h.dir.file("opened.mid");
    h.saveAnswer = QString::fromStdString(opened);
    QVERIFY(h.exportAndWait());
    QVERIFY(zelktest::readBytes(opened) == zelktest::readBytes(byHand));
}

// Counts decodings per path with a decoder put into the pipeline, and checks the counts twice:
// once when the project has been read, and again after the export.
void ProjectTest::openedSoundsAreDecodedOnce() {
    std::string project;
    std::vector<std::string> wavs;
    WindowHarness first;
    // Both sounds and the project lie in the directory of the first harness, which is therefore
    // kept until the test ends.
    project = first.dir.file("p.zsc");
    wavs = first.dropSines({2400, 4800});
    first.projectSaveAnswer = QString::fromStdString(project);
    trigger(first, "action_save");

    // Another window, whose pipeline has read nothing yet: the project's reading decodes each
    // file, and the list's marks and the export take what it decoded.
    WindowHarness h;
    std::map<std::string, int> decoded;
    std::mutex mutex;
    // Set before the project is opened, so that no decoding goes uncounted. The lock is there
    // because decoding happens on worker threads; the real loader still does the work.
    h.window().pipeline()->setDecoder([&](const std::string& path) {
        const std::lock_guard<std::mutex> lock(mutex);
        ++decoded[path];
        return zelk::loadWorkingSound(path);
    });
    h.openAnswer = {QString::fromStdString(project)};
    h.window().open_files();
    // Waits for the project alone, not with waitForProject, so that the first comparison sees the
    // counts as the reading left them.
    QVERIFY(QTest::qWaitFor([&] { return !h.window().project().isBusy(); }, 20'000));
    const std::map<std::string, int> once{{wavs[0], 1}, {wavs[1], 1}};
    QCOMPARE(decoded, once); // by the reading itself, through the window's pipeline
    QVERIFY(waitForProject(h));
    QCOMPARE(h->message_label->text(), kOpened);
    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    QVERIFY(h.exportAndWait());
    // Unchanged after the marks and the export: neither decoded a file again.
    QCOMPARE(decoded, once);
}

void ProjectTest::failedSaveSaysWhyAndChangesNothing() {
    WindowHarness h;
    h.dropSines({2400});
    const std::vector<std::string> rows = h.rows();
    // The folder "gone" is never created, so the file cannot be written.
    const std::string nowhere = h.dir.file("gone/p.zsc");
    h.projectSaveAnswer = QString::fromStdString(nowhere);
    trigger(h, "action_save");
    QCOMPARE(h->message_label->text(),
             QStringLiteral("プロジェクトを保存できません。再度試して下さい。"));
    QVERIFY(h->message_label->toolTip().contains(QString::fromStdString(nowhere)));
    QCOMPARE(h.rows(), rows);
    QCOMPARE(h.window().windowTitle(), QStringLiteral("無題[*] — ") + kPlainTitle);
    QVERIFY(h.window().isWindowModified());
    // A failed save must not move the stack's clean mark, or the window would later close without
    // asking and lose the list.
    QVERIFY(!h.window().undoStack()->isClean());
    // Still no name: the next save asks again.
    trigger(h, "action_save");
    QCOMPARE(h.projectSaveDialogCalls, 2);
}

// Holds the decoder at a gate, so that the state in the middle of a reading can be looked at for
// as long as needed: the window stays responsive, shows its progress and accepts a drop. Opening
// the gate lets the reading finish and the drop follow it.
void ProjectTest::readOnAWorkerWithDropsFollowing() {
    WindowHarness first;
    const std::string project = first.dir.file("p.zsc");
    const std::vector<std::string> wavs = first.dropSines({2400, 4800});
    first.projectSaveAnswer = QString::fromStdString(project);
    trigger(first, "action_save");

    WindowHarness h;
    zelktest::Gate gate;
    // Has to be in place before the opening starts, or the reading could run past the point where
    // it is to be held.
    h.window().pipeline()->setDecoder(gate.loader());
    h.openAnswer = {QString::fromStdString(project)};
    h.window().open_files();
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
    QVERIFY(gate.reachedOffTheWindowThread());
    QVERIFY(h.window().project().isBusy());
    QCOMPARE(h->message_label->text(), QStringLiteral("プロジェクトを読み込み中…"));
    // A drop meanwhile joins the project's list once it is in, as a change to it.
    const std::string extra = h.dir.file("extra.wav");
    zelktest::writeSineWav(extra, 2400);
    // The waiting kind of drop could not finish here, as nothing gets in until the gate opens.
    QVERIFY(h.dropNoWait(h->tv->viewport(), {zelktest::fileUrl(extra)}));
    // The drop is held back and not added to the old list, which the project is about to replace.
    QCOMPARE(h->slotTable().file_total_number(), 0);
    gate.open();
    QVERIFY(waitForProject(h));
    QCOMPARE(h->slotTable().paths(), (std::vector<std::string>{wavs[0], wavs[1], extra}));
    // Only the drop is a step. The project's two sounds are the starting point, so undoing gives
    // back the project as opened.
    QCOMPARE(h.window().undoStack()->count(), 1);
    QVERIFY(h.window().isWindowModified());
}

// The modified mark follows the undo stack's clean position, not a flag set by each change.
// Undoing back to the saved state therefore clears the mark, and redoing sets it again.
void ProjectTest::titleFollowsTheUndoStack() {
    WindowHarness h;
    QCOMPARE(h.window().windowTitle(), kPlainTitle);
    h.dropSines({2400});
    // Without a project, a changed list is marked as untitled.
    QCOMPARE(h.window().windowTitle(), QStringLiteral("無題[*] — ") + kPlainTitle);
    QVERIFY(h.window().isWindowModified());
    h.window().undo();
    // Back at the empty start, even the name for an untitled list goes.
    QCOMPARE(h.window().windowTitle(), kPlainTitle);
    h.window().redo();

    h.projectSaveAnswer = QString::fromStdString(h.dir.file("song.zsc"));
    trigger(h, "action_save");
    QCOMPARE(h.window().windowTitle(), QStringLiteral("song[*] — ") + kPlainTitle);
    QVERIFY(!h.window().isWindowModified());

    h.window().edit_slot(0, trimmed(0, 1200), QStringLiteral("トリミング"));
    QVERIFY(h.window().isWindowModified());
    h.window().undo();
    QVERIFY(!h.window().isWindowModified()); // back where it was saved
    h.window().redo();
    QVERIFY(h.window().isWindowModified());
    // Saving here moves the clean position from before the trim to after it.
    trigger(h, "action_save");
    QVERIFY(!h.window().isWindowModified());

    trigger(h, "action_new");
    QCOMPARE(h.window().windowTitle(), kPlainTitle);
}

// One row per answer: whether the window closes, and whether the project file exists afterwards.
// Only 保存 writes it.
void ProjectTest::unsavedQuestionOnClose_data() {
    QTest::addColumn<UnsavedAnswer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("キャンセル keeps the window") << UnsavedAnswer::Cancel << false << false;
    QTest::newRow("破棄 closes") << UnsavedAnswer::Discard << true << false;
    QTest::newRow("保存 saves, then closes") << UnsavedAnswer::Save << true << true;
}

void ProjectTest::unsavedQuestionOnClose() {
    QFETCH(UnsavedAnswer, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    WindowHarness h;
    // Nothing changed: closing asks nothing.
    QVERIFY(h.window().close());
    QCOMPARE(h.unsavedQuestions, 0);
    // The accepted close hid the window; it is shown again so that isVisible() tells something
    // after the second close.
    h.window().show();

    h.dropSines({2400});
    const std::vector<std::string> rows = h.rows();
    const std::string project = h.dir.file("asked.zsc");
    h.projectSaveAnswer = QString::fromStdString(project);
    h.unsavedAnswer = answer;
    // close() gives false when the window refuses the close event, which is how キャンセル keeps it
    // open.
    QCOMPARE(h.window().close(), closes);
    QCOMPARE(h.unsavedQuestions, 1);
    QCOMPARE(h.window().isVisible(), !closes);
    QCOMPARE(h.rows(), rows);
    QCOMPARE(std::filesystem::exists(project), saved);
}

void ProjectTest::unsavedQuestionOnNew() {
    WindowHarness h;
    h.dropSines({2400, 4800});
    const std::vector<std::string> rows = h.rows();

    h.unsavedAnswer = UnsavedAnswer::Cancel;
    trigger(h, "action_new");
    QCOMPARE(h.unsavedQuestions, 1);
    QCOMPARE(h.rows(), rows);
    // Two files dropped together make one undo step, and the cancelled command neither added to
    // the history nor cleared it.
    QCOMPARE(h.window().undoStack()->count(), 1);

    h.unsavedAnswer = UnsavedAnswer::Discard;
    QTest::keyClick(h->tv, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(h.unsavedQuestions, 2);
    QCOMPARE(h->slotTable().file_total_number(), 0);
    // A new list cannot be undone into the one given up.
    QCOMPARE(h.window().undoStack()->count(), 0);

    // An empty, unchanged list is given up without a question.
    trigger(h, "action_new");
    QCOMPARE(h.unsavedQuestions, 2);
}

// The status column holds the whole message, prefix and reason, so each cause is told apart and
// not just the refusal.
void ProjectTest::refusedProjectsLeaveTheList_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    QTest::newRow("not JSON") << "broken"
                              << kCannotOpen +
                                     QStringLiteral(
                                         "プロジェクトファイルではないか、壊れています。");
    QTest::newRow("newer version")
        << "newer" << kCannotOpen + QStringLiteral("作成したバージョンが新しすぎます。");
}

void ProjectTest::refusedProjectsLeaveTheList() {
    QFETCH(QString, kind);
    QFETCH(QString, status);
    WindowHarness h;
    const std::string project = h.dir.file("other.zsc");
    std::vector<std::string> gone;
    if (kind == "broken") {
        // Format and version are right, but the text breaks off before the object is closed: it is
        // refused because it cannot be parsed.
        writeText(project, "{\"format\": \"zelksampleconv-project\", \"version\": 1, ");
    } else if (kind == "newer") {
        // Complete JSON in which only the version is too high. Its options are all on and its
        // slots empty, so applying any of it would show: the rows would vanish, and reset and play
        // would be ticked again.
        writeText(project, "{\"format\": \"zelksampleconv-project\", \"version\": 2, "
                           "\"options\": {\"reset\": true, \"play\": true, \"gain\": true}, "
                           "\"slots\": []}");
    } else {
        // Saved with three sounds, two of which are gone since.
        h.dropSines({2400, 2400, 2400});
        h.projectSaveAnswer = QString::fromStdString(project);
        trigger(h, "action_save");
        gone = {h.dir.file("a.wav"), h.dir.file("c.wav")};
        for (const std::string& path : gone) {
            std::filesystem::remove(path);
        }
        trigger(h, "action_new");
    }
    const std::string kept = h.dir.file("kept.wav");
    zelktest::writeSineWav(kept, 4800);
    QVERIFY(h.dropFiles({kept}));
    // Leaves the gain as it was and unticks the other two, which makes two undo steps on top of
    // the drop.
    setOptions(h, false, false, true);
    const std::vector<std::string> rows = h.rows();
    const QString title = h.window().windowTitle();

    openProject(h, project);
    QCOMPARE(h->message_label->text(), status);
    QCOMPARE(h.rows(), rows);
    QCOMPARE(optionsOf(h), (std::vector<bool>{false, false, true}));
    // The drop and the two options unticked: nothing of the refused project.
    QCOMPARE(h.window().undoStack()->count(), 3);
    QCOMPARE(h.window().windowTitle(), title);
    const QString tip = h->message_label->toolTip();
    for (const std::string& path : gone) {
        QVERIFY2(tip.contains(QString::fromStdString(path) +
                              QStringLiteral(": ファイルが見つかりません。")),
                 qPrintable(tip));
    }
    // Only the sounds at fault are named.
    QVERIFY(!tip.contains(QString::fromStdString(h.dir.file("b.wav"))));
}

// A sound that no longer covers its trim does not fail the whole project. Its slot opens without
// sound but keeps its path and edits, so saving again loses nothing.
void ProjectTest::aShortenedFileOpensAsASlotWithoutItsSound() {
    // Saved with a trim; the file edited elsewhere since, now ending before the trim does.
    WindowHarness h;
    const std::string project = h.dir.file("other.zsc");
    const std::vector<std::string> wavs = h.dropSines({2400, 2400});
    QVERIFY(h.window().edit_slot(1, trimmed(0, 2000), QStringLiteral("トリミング")));
    h.projectSaveAnswer = QString::fromStdString(project);
    trigger(h, "action_save");
    const std::vector<std::uint8_t> saved = zelktest::readBytes(project);
    // Now 1200 long, while the saved trim ends at 2000.
    zelktest::writeSineWav(wavs.back(), 1200);
    trigger(h, "action_new");

    openProject(h, project);
    QCOMPARE(h->message_label->text(),
             QStringLiteral(
                 "プロジェクトを開きました。トリミングの範囲より短くなった音声が1個あります。"));
    // A row reads "seconds|path". The sines run at 24000 samples a second, so 2400 of them show as
    // 0.10; a slot without sound shows "-" in place of the length.
    QCOMPARE(h.rows()[0], "0.10|" + wavs.front());
    QCOMPARE(h.rows()[1], "-|" + wavs.back());
    const QString tip = h->message_label->toolTip();
    QVERIFY2(tip.contains(QString::fromStdString(wavs.back()) +
                          QStringLiteral(": 音声は見つかりましたが、トリミングの範囲より短く")),
             qPrintable(tip));
    // The file is there, so the tip must not use the words for a missing one.
    QVERIFY2(!tip.contains(QStringLiteral("見つかりません")), qPrintable(tip));
    // Saved again exactly as it was; deleted like a missing slot.
    h.projectSaveAnswer = QString::fromStdString(h.dir.file("again.zsc"));
    trigger(h, "action_save_as");
    // Equal bytes show that the trim of 0 to 2000 was kept as saved and not cut down to the
    // shorter file.
    QVERIFY(zelktest::readBytes(h.dir.file("again.zsc")) == saved);
    h.clickRow(1);
    trigger(h, "action_delete");
    QCOMPARE(h->slotTable().file_total_number(), 1);
    QCOMPARE(h->slotTable().soundlessCount(), 0);
}

void ProjectTest::soundsPastFiftySecondsOpenAsMissing() {
    // Saved with two sounds of 25 s, the second of which has grown since: it no longer fits
    // beside the first, and opens as a slot that waits for room.
    WindowHarness h;
    const std::string project = h.dir.file("long.zsc");
    // 600,000 samples at 24000 a second are 25 s, so the two together come to exactly 50 s, which
    // is still allowed.
    const std::vector<std::string> wavs = h.dropSines({600'000, 600'000});
    h.projectSaveAnswer = QString::fromStdString(project);
    trigger(h, "action_save");
    // 624,000 samples are 26 s: with the first sound's 25 s that makes 51 s, over the limit,
    // though the sound alone would fit.
    zelktest::writeSineWav(wavs.back(), 624'000);
    trigger(h, "action_new");

    openProject(h, project);
    // Said as no room, never as a sound longer than 50 s (it is 26 s).
    QCOMPARE(
        h->message_label->text(),
        QStringLiteral(
            "プロジェクトを開きました。合計が50秒を超えるため登録できない音声が1個あります。"));
    const std::vector<std::string> rows = h.rows();
    QCOMPARE(rows[0], "25.00|" + wavs.front());
    QCOMPARE(rows[1], "-|" + wavs.back());
    // Neither length nor path: the slot after the project's two is empty.
    QCOMPARE(rows[2], std::string("|"));
    const QString tip = h->message_label->toolTip();
    QVERIFY2(tip.contains(QString::fromStdString(wavs.back()) +
                          QStringLiteral(": 音声は見つかりましたが、合計が50秒を超えるため")),
             qPrintable(tip));
    QVERIFY2(!tip.contains(QStringLiteral("50秒を超えています")), qPrintable(tip));
}

// A project replaces the list while a sound is added to it, so a selection holding both is refused
// as a whole: not even b.wav gets in.
void ProjectTest::projectOnlyAlone() {
    WindowHarness h;
    h.dropSines({2400});
    h.projectSaveAnswer = QString::fromStdString(h.dir.file("p.zsc"));
    trigger(h, "action_save");
    const std::vector<std::string> rows = h.rows();
    const std::string other = h.dir.file("b.wav");
    zelktest::writeSineWav(other, 2400);
    h.openAnswer = {QString::fromStdString(h.dir.file("p.zsc")), QString::fromStdString(other)};
    h.window().open_files();
    QVERIFY(waitForProject(h));
    QCOMPARE(h->message_label->text(),
             QStringLiteral("プロジェクトは1つだけ、他のファイルと一緒にせずに開いて下さい。"));
    QCOMPARE(h.rows(), rows);
}

// Checks the menu's order and texts, then runs the real message box, which the other tests replace
// with the harness's prepared answer.
void ProjectTest::fileMenuAndQuestionBox() {
    WindowHarness h;
    auto* fileMenu = h.window().findChild<QMenu*>(QStringLiteral("rmenu_file"));
    QVERIFY(fileMenu != nullptr);
    // The file menu ends the menu's commands; only the language choice follows it.
    auto* languageMenu = h.window().findChild<QMenu*>(QStringLiteral("rmenu_language"));
    QVERIFY(languageMenu != nullptr);
    QCOMPARE(h->rmenu->actions().last(), languageMenu->menuAction());
    // The last entry but one, directly before the language menu.
    QCOMPARE(h->rmenu->actions().at(h->rmenu->actions().size() - 2), fileMenu->menuAction());
    QCOMPARE(fileMenu->title(), QStringLiteral("ファイル"));
    QStringList entries;
    for (const QAction* action : fileMenu->actions()) {
        entries << action->text();
    }
    QCOMPARE(entries, (QStringList{QStringLiteral("新規"), QStringLiteral("開く…"),
                                   QStringLiteral("最近使ったファイル"), QStringLiteral("保存"),
                                   QStringLiteral("名前を付けて保存…")}));

    // The real question: its three buttons answer as named; Escape cancels.
    const std::unique_ptr<QMessageBox> box =
        zelk::app::makeUnsavedQuestion(&h.window(), QStringLiteral("song"));
    QVERIFY(box->text().contains(QStringLiteral("song")));
    const std::pair<const char*, UnsavedAnswer> buttons[] = {{"保存", UnsavedAnswer::Save},
                                                             {"破棄", UnsavedAnswer::Discard},
                                                             {"キャンセル", UnsavedAnswer::Cancel}};
    // Buttons are found by the text the user reads, so each label is tied to its answer. The same
    // box is shown again for every one.
    for (const auto& [text, answer] : buttons) {
        QAbstractButton* button = nullptr;
        for (QAbstractButton* each : box->buttons()) {
            if (each->text() == QString::fromUtf8(text)) {
                button = each;
            }
        }
        QVERIFY2(button != nullptr, text);
        // Queued before exec(), which blocks until the box is closed: the click is delivered by
        // the box's own event loop.
        QTimer::singleShot(0, button, &QAbstractButton::click);
        box->exec();
        QCOMPARE(zelk::app::answerOf(*box), answer);
    }
    QTimer::singleShot(0, box.get(), [&box] { QTest::keyClick(box.get(), Qt::Key_Escape); });
    box->exec();
    QCOMPARE(zelk::app::answerOf(*box), UnsavedAnswer::Cancel);
}

// The first window is closed and destroyed at the end of the inner block, before the second is
// made, as between two runs of the program.
void ProjectTest::sizeKeptAcrossRuns() {
    {
        WindowHarness h;
        h.window().resize(1111, 555);
        QVERIFY(h.window().close());
    }
    // A window of the next run (the harness would forget what the last one kept).
    std::ostringstream quiet;
    // Made without a harness, since a new harness would clear the settings that hold the size. The
    // stream is declared first so that it outlives the window that is given it.
    zelk::app::MainWindow next({}, quiet, {});
    QCOMPARE(next.size(), QSize(1111, 555));
}

// Supplies the program's main. The .moc include after it is needed because a Q_OBJECT class
// declared in a .cpp file has its generated code compiled in with that file.
ZELK_WINDOW_TEST_MAIN(ProjectTest)
#include "test_window_project.moc"
