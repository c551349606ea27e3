// Edited slots in the list: the mark and tooltip on a slot's number, and the context menu's
// 無音を詰める and 編集をリセット for all the chosen slots as one undo step each, through the real
// window: rows clicked, entries of the context menu triggered, tooltips asked of the list.
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_window.hpp"
#include "shaping/list_edits_controller.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"
#include "worker_gate.hpp"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QIcon>
#include <QPushButton>
#include <QToolTip>
#include <QUndoStack>
#include <cstdint>
#include <string>
#include <vector>

using zelk::shaping::kSoundEnd;
using zelk::shaping::Level;
using zelk::shaping::SoundEdits;
using zelktest::WindowHarness;

namespace {

const QString kNothingAbove =
    QStringLiteral("しきい値を超える音がないため、音声全体を残しました。");

QAction* menuEntry(WindowHarness& h, const QString& text) {
    for (QAction* action : h->rmenu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    return nullptr;
}

/// Chooses `rows` in the list as a user does: a click, then Ctrl+clicks.
void chooseRows(WindowHarness& h, const std::vector<int>& rows) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        h.clickRow(rows[k], k == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
}

/// `lead` frames of silence, `body` frames at `level`, `tail` frames of silence, at 24 kHz.
std::string framedSound(WindowHarness& h, const std::string& name, int lead, int body, int tail,
                        std::int16_t level = 1000) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(lead + body + tail), 0);
    std::fill(samples.begin() + lead, samples.begin() + lead + body, level);
    const std::string path = h.dir.file(name);
    zelktest::writeWav16(path, samples, 24000, 1);
    return path;
}

QString status(WindowHarness& h) {
    return h->message_label->text();
}

const SoundEdits& editsOf(WindowHarness& h, int slot) {
    return h->slotTable().row(slot).source.edits;
}

SoundEdits trimmed(std::int64_t start, std::int64_t end) {
    SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    return edits;
}

/// Asks the list for the tooltip over `row`'s `column`, as the pointer resting there does.
void askTooltip(WindowHarness& h, int row, int column) {
    QTreeView* tv = h->tv;
    const QPoint at = tv->visualRect(tv->model()->index(row, column)).center();
    QHelpEvent event(QEvent::ToolTip, at, tv->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tv->viewport(), &event);
}

/// The number cell of `row` as drawn, with no row chosen.
QImage numberCell(WindowHarness& h, int row) {
    QTreeView* tv = h->tv;
    tv->clearSelection();
    return tv->viewport()->grab(tv->visualRect(tv->model()->index(row, 0))).toImage();
}

} // namespace

class ListEditsTest : public QObject {
    Q_OBJECT

  private slots:
    void anEditedSlotShowsAMarkAndItsEditsUntilUndone();
    void trimSilenceOfTheChosenSlotsIsOneStep();
    void aSlotWithNothingAboveTheThresholdIsLeftWhole();
    void trimSilenceUsesThePreviewWindowsLastThreshold();
    void aHandTrimInsideTheSoundStaysWhileAnotherSlotShortens();
    void trimSilenceNarrowsAHandTrimAndLeavesWhatItWouldNotChange();
    void aChangedFileIsReadAgainOnTheWorker();
    void trimsFoundWhileFilesAreReadWaitForThem();
    void resetEditsIsOneStepAndRefusedPastFiftySeconds();
};

void ListEditsTest::anEditedSlotShowsAMarkAndItsEditsUntilUndone() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b.wav");
    zelktest::writeSineWav(a, 24000);
    zelktest::writeSineWav(b, 24000);
    h.dropFiles({a, b});
    const QImage plain = numberCell(h, 0);
    QAbstractItemModel* model = h->tv->model();

    SoundEdits normalized = trimmed(2880, 12000);
    normalized.fadeInMs = 10;
    normalized.level = Level::Normalize;
    normalized.levelDb = -1;
    normalized.isRemoveDc = true;
    SoundEdits raised = trimmed(2400, kSoundEnd);
    raised.level = Level::Gain;
    raised.levelDb = 3;
    SoundEdits lowered;
    lowered.fadeOutMs = 12.5;
    lowered.level = Level::Gain;
    lowered.levelDb = -6;
    const std::pair<SoundEdits, const char*> cases[] = {
        {normalized,
         "編集: トリミング 0.120–0.500秒、フェードイン 10ms、ノーマライズ -1.0dBFS、DC除去"},
        // A trim to the end names where the sound ends.
        {raised, "編集: トリミング 0.100–1.000秒、音量 +3.0dB"},
        {lowered, "編集: フェードアウト 12.5ms、音量 -6.0dB"},
    };
    for (const auto& [edits, tip] : cases) {
        QVERIFY(h.window().edit_slot(0, edits, QStringLiteral("音量")));
        askTooltip(h, 0, 0);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString::fromUtf8(tip));
    }
    QCOMPARE(h.cell(0, 0), QStringLiteral("00"));
    QVERIFY(!model->data(model->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(numberCell(h, 0) != plain);
    // Only the edited slot's number carries it.
    for (const auto& [row, column] : {std::pair{0, 1}, {0, 2}, {1, 0}, {2, 0}}) {
        QVERIFY(!model->data(model->index(row, column), Qt::DecorationRole).isValid());
        QVERIFY(!model->data(model->index(row, column), Qt::ToolTipRole).isValid());
    }
    askTooltip(h, 1, 0);
    QTRY_VERIFY(!QToolTip::isVisible());

    // The edits above merged into one step: undone, the slot is plain again.
    h.window().undo();
    QVERIFY(editsOf(h, 0).isEmpty());
    QVERIFY(!model->data(model->index(0, 0), Qt::DecorationRole).isValid());
    askTooltip(h, 0, 0);
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(numberCell(h, 0), plain);
}

void ListEditsTest::trimSilenceOfTheChosenSlotsIsOneStep() {
    WindowHarness h;
    // Sound at about −30 dBFS, found at the default −60 dBFS with 240 frames kept on either
    // side, or up to an end nearer than that.
    const std::string first = framedSound(h, "first.wav", 12000, 12000, 12000);
    const std::string second = framedSound(h, "second.wav", 6000, 18000, 120, -1000);
    const std::string third = framedSound(h, "third.wav", 3000, 3000, 3000);
    h.dropFiles({first, second, third});
    chooseRows(h, {0, 1});
    QUndoStack* stack = h.window().undoStack();
    const int steps = stack->count();

    QAction* trim = menuEntry(h, QStringLiteral("無音を詰める"));
    QVERIFY(trim->isEnabled());
    trim->trigger();
    // Found on the worker: meanwhile the list's commands wait, and none of them acts.
    QVERIFY(h.window().listEdits().isBusy());
    QCOMPARE(status(h), QStringLiteral("無音を検出中…"));
    for (const char* text :
         {"削除", "全て削除", "上へ移動", "下へ移動", "元に戻す", "無音を詰める"}) {
        QVERIFY2(!menuEntry(h, QString::fromUtf8(text))->isEnabled(), text);
    }
    h.window().delete_selected_item();
    h.window().undo();
    QCOMPARE(h->slotTable().file_total_number(), 3);

    QTRY_COMPARE(status(h), QStringLiteral("無音を詰めました。"));
    QVERIFY(!h.window().listEdits().isBusy());
    QCOMPARE(editsOf(h, 0), trimmed(11760, 24240));
    QCOMPARE(editsOf(h, 1), trimmed(5760, 24120));
    QVERIFY(editsOf(h, 2).isEmpty());
    QCOMPARE(h.cell(0, 1), QStringLiteral("0.52"));
    QCOMPARE(h->slotTable().file_sizes()[1], std::int64_t{18360});
    QCOMPARE(stack->count(), steps + 1);
    QVERIFY(menuEntry(h, QStringLiteral("削除"))->isEnabled());

    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("無音の除去を元に戻しました。"));
    QVERIFY(editsOf(h, 0).isEmpty());
    QVERIFY(editsOf(h, 1).isEmpty());
    QCOMPARE(h.cell(0, 1), QStringLiteral("1.50"));
    h.window().redo();
    QCOMPARE(status(h), QStringLiteral("無音の除去をやり直しました。"));
    QCOMPARE(editsOf(h, 0), trimmed(11760, 24240));
    QCOMPARE(editsOf(h, 1), trimmed(5760, 24120));
}

void ListEditsTest::aSlotWithNothingAboveTheThresholdIsLeftWhole() {
    WindowHarness h;
    const std::string framed = framedSound(h, "framed.wav", 12000, 12000, 12000);
    const std::string silent = framedSound(h, "silent.wav", 2400, 0, 0);
    const std::string quiet = framedSound(h, "quiet.wav", 0, 2400, 0, 20); // about −64 dBFS
    h.dropFiles({framed, silent, quiet});
    QUndoStack* stack = h.window().undoStack();

    chooseRows(h, {0, 1, 2});
    menuEntry(h, QStringLiteral("無音を詰める"))->trigger();
    QTRY_COMPARE(status(h),
                 QStringLiteral("無音を詰めました。スロット01、02は、しきい値を超える音が"
                                "ないため、音声全体を残しました。"));
    QCOMPARE(editsOf(h, 0), trimmed(11760, 24240));
    QVERIFY(editsOf(h, 1).isEmpty());
    QVERIFY(editsOf(h, 2).isEmpty());

    // With nothing to trim at all, no step is left to undo.
    const int steps = stack->count();
    chooseRows(h, {1, 2});
    menuEntry(h, QStringLiteral("無音を詰める"))->trigger();
    QTRY_COMPARE(status(h), kNothingAbove);
    QCOMPARE(stack->count(), steps);
    QCOMPARE(h.cell(1, 1), QStringLiteral("0.10"));
}

void ListEditsTest::trimSilenceUsesThePreviewWindowsLastThreshold() {
    WindowHarness h;
    const std::string framed = framedSound(h, "framed.wav", 12000, 12000, 12000);
    const std::string silent = framedSound(h, "silent.wav", 2400, 0, 0);
    h.dropFiles({framed, silent});
    // The preview window's button pressed at −20 dBFS, on the silent slot.
    h.clickRow(1);
    h.window().preview().openPreview();
    zelk::app::PreviewWindow& preview = h.window().preview().previewWindow();
    preview.findChild<QDoubleSpinBox*>("preview_silence_threshold")->setValue(-20);
    QTest::mouseClick(preview.findChild<QPushButton*>("preview_trim_silence"), Qt::LeftButton);
    QTRY_COMPARE(status(h), kNothingAbove);
    QVERIFY(zelktest::waitForIntake(h.window()));

    // The list's command takes it: the sound at about −30 dBFS is below it.
    h->message_label->clear();
    chooseRows(h, {0});
    menuEntry(h, QStringLiteral("無音を詰める"))->trigger();
    QTRY_COMPARE(status(h), kNothingAbove);
    QVERIFY(editsOf(h, 0).isEmpty());
}

void ListEditsTest::aHandTrimInsideTheSoundStaysWhileAnotherSlotShortens() {
    WindowHarness h;
    // Slot 00 cut by hand to 0.25 s of its 2 s, all of it sound; slot 01 a second of sound and
    // 48.6 s of silence: 49.83 s in all. The trim of slot 00 found on its own would widen it
    // to 1.02 s; inside its hand trim it stays, and slot 01 shortens to about 1 s.
    const std::string framed = framedSound(h, "framed.wav", 12000, 24000, 12000);
    h.dropFiles({framed});
    QVERIFY(h.window().edit_slot(0, trimmed(24000, 30000), QStringLiteral("トリミング")));
    const std::string tailed = framedSound(h, "tailed.wav", 0, 24000, 1'166'000);
    h.dropFiles({tailed});
    QCOMPARE(h->slotTable().file_total_size(), std::int64_t{1'196'000});

    chooseRows(h, {0, 1});
    menuEntry(h, QStringLiteral("無音を詰める"))->trigger();
    QTRY_COMPARE(status(h), QStringLiteral("無音を詰めました。"));
    QCOMPARE(editsOf(h, 0), trimmed(24000, 30000));
    QCOMPARE(editsOf(h, 1), trimmed(0, 24240));
    QCOMPARE(h->slotTable().file_total_size(), std::int64_t{6000 + 24240});
    h.window().undo();
    QCOMPARE(editsOf(h, 0), trimmed(24000, 30000));
    QVERIFY(editsOf(h, 1).isEmpty());
    QCOMPARE(h->slotTable().file_total_size(), std::int64_t{1'196'000});
}

void ListEditsTest::trimSilenceNarrowsAHandTrimAndLeavesWhatItWouldNotChange() {
    WindowHarness h;
    // Sound from 1 s to 2 s of 3 s: on its own it would be trimmed to 0.99–2.01 s.
    const std::string framed = framedSound(h, "framed.wav", 24000, 24000, 24000);
    // Sound from its first frame to its last: a silence trim keeps all of it.
    const std::string full = framedSound(h, "full.wav", 0, 24000, 0);
    h.dropFiles({framed, full});
    // Cut by hand to 1.245–2.759 s.
    QVERIFY(h.window().edit_slot(0, trimmed(29880, 66216), QStringLiteral("トリミング")));
    QUndoStack* stack = h.window().undoStack();
    const int steps = stack->count();

    chooseRows(h, {0, 1});
    menuEntry(h, QStringLiteral("無音を詰める"))->trigger();
    QTRY_COMPARE(status(h), QStringLiteral("無音を詰めました。"));
    // The hand's start stays; the end comes in to the sound's end and 10 ms.
    QCOMPARE(editsOf(h, 0), trimmed(29880, 48240));
    QVERIFY(editsOf(h, 1).isEmpty());
    QCOMPARE(stack->count(), steps + 1);
    h.window().undo();
    QCOMPARE(editsOf(h, 0), trimmed(29880, 66216));

    // Nothing left to take off: no step at all.
    h.window().redo();
    chooseRows(h, {0, 1});
    menuEntry(h, QStringLiteral("無音を詰める"))->trigger();
    QTRY_VERIFY(!h.window().listEdits().isBusy());
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(editsOf(h, 0), trimmed(29880, 48240));
    QVERIFY(editsOf(h, 1).isEmpty());
}

void ListEditsTest::aChangedFileIsReadAgainOnTheWorker() {
    zelktest::Gate gate;
    WindowHarness h;
    const std::string path = framedSound(h, "voice.wav", 12000, 12000, 12000);
    h.dropFiles({path});
    framedSound(h, "voice.wav", 2400, 4800, 7200); // rewritten, another length
    h.window().pipeline()->setDecoder(gate.loader());
    chooseRows(h, {0});
    menuEntry(h, QStringLiteral("無音を詰める"))->trigger();
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
    QVERIFY(gate.reachedOffTheWindowThread());
    QVERIFY(h.window().listEdits().isBusy());
    gate.open();
    QTRY_COMPARE(status(h), QStringLiteral("無音を詰めました。"));
    QCOMPARE(editsOf(h, 0), trimmed(2160, 7440));
}

void ListEditsTest::trimsFoundWhileFilesAreReadWaitForThem() {
    zelktest::Gate gate;
    WindowHarness h;
    // Slot 00 of 2 s, whose silence trim shortens it to 1.02 s, beside slot 01 (49.08 s in
    // all)...
    const std::string framed = framedSound(h, "framed.wav", 12000, 24000, 12000);
    h.dropFiles({framed});
    h.dropFiles({framedSound(h, "filler.wav", 0, 1'130'000, 0)});
    chooseRows(h, {0});
    menuEntry(h, QStringLiteral("無音を詰める"))->trigger();
    // ... and a file dropped meanwhile: it is taken against the list without the trim, and
    // the trim waits for it.
    const std::string late = h.dir.file("late.wav");
    zelktest::writeSineWav(late, 20000);
    h.window().pipeline()->setDecoder(gate.loader());
    QVERIFY(h.dropNoWait(h->tv->viewport(), {zelktest::fileUrl(late)}));
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
    QTest::qWait(50);
    QVERIFY(editsOf(h, 0).isEmpty());
    QVERIFY(h.window().listEdits().isBusy());
    gate.open();
    QVERIFY(zelktest::waitForIntake(h.window()));
    QTRY_VERIFY(!h.window().listEdits().isBusy());
    QCOMPARE(status(h), QStringLiteral("無音を詰めました。"));
    QCOMPARE(h->slotTable().file_total_number(), 3);
    QCOMPARE(editsOf(h, 0), trimmed(11760, 36240));
    QCOMPARE(h->slotTable().file_total_size(), std::int64_t{24480 + 1'130'000 + 20000});
    QVERIFY(menuEntry(h, QStringLiteral("元に戻す"))->isEnabled());
}

void ListEditsTest::resetEditsIsOneStepAndRefusedPastFiftySeconds() {
    WindowHarness h;
    const std::string longer = h.dir.file("long.wav");
    const std::string shorter = h.dir.file("short.wav");
    const std::string plain = h.dir.file("plain.wav");
    zelktest::writeSineWav(longer, 40 * 24000);
    zelktest::writeSineWav(shorter, 24000);
    zelktest::writeSineWav(plain, 12000);
    h.dropFiles({longer, shorter, plain});
    SoundEdits cut = trimmed(0, 30 * 24000);
    cut.fadeInMs = 20;
    SoundEdits louder;
    louder.level = Level::Gain;
    louder.levelDb = 2;
    QVERIFY(h.window().edit_slot(0, cut, QStringLiteral("トリミング")));
    QVERIFY(h.window().edit_slot(1, louder, QStringLiteral("音量")));
    QUndoStack* stack = h.window().undoStack();
    const int steps = stack->count();
    QAction* reset = menuEntry(h, QStringLiteral("編集をリセット"));

    // Nothing to reset on an unedited slot.
    chooseRows(h, {2});
    QVERIFY(!reset->isEnabled());
    chooseRows(h, {0, 1, 2});
    QVERIFY(reset->isEnabled());
    reset->trigger();
    QCOMPARE(status(h), QStringLiteral("編集をリセットしました。"));
    for (const int slot : {0, 1, 2}) {
        QVERIFY(editsOf(h, slot).isEmpty());
    }
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("41.50/50.00[秒]"));
    QCOMPARE(stack->count(), steps + 1);
    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("編集のリセットを元に戻しました。"));
    QCOMPARE(editsOf(h, 0), cut);
    QCOMPARE(editsOf(h, 1), louder);
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("31.50/50.00[秒]"));
    h.window().redo();
    QCOMPARE(status(h), QStringLiteral("編集のリセットをやり直しました。"));
    QVERIFY(editsOf(h, 0).isEmpty());
    h.window().undo();

    // 18 s more make 49.5 s; slot 00 whole again would make 59.5 s.
    const std::string more = h.dir.file("more.wav");
    zelktest::writeSineWav(more, 18 * 24000);
    h.dropFiles({more});
    const zelk::SlotTable before = h->slotTable();
    const int stepsBefore = stack->count();
    chooseRows(h, {0, 1});
    reset->trigger();
    QCOMPARE(status(h), zelktest::kTooLong);
    QCOMPARE(h->slotTable().fileSizesLine(), before.fileSizesLine());
    QCOMPARE(editsOf(h, 0), cut);
    QCOMPARE(editsOf(h, 1), louder);
    QCOMPARE(stack->count(), stepsBefore);
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("49.50/50.00[秒]"));
}

ZELK_WINDOW_TEST_MAIN(ListEditsTest)
#include "test_list_edits.moc"
