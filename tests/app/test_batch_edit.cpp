// 選択した音声を編集…: one edit given to all the chosen slots through the dialog the context
// menu opens, as one undo step; bank sounds take only their trim and missing slots nothing; a
// reset that would pass 50 s is refused in the dialog with the list untouched; 音量を揃える
// measures the sounds on a worker and brings them to one loudness, naming the slots held below
// the target and those too quiet to measure.
#include "bank_fixture.hpp"
#include "encoder/bank_build.hpp"
#include "loudness/momentary_loudness.hpp"
#include "offscreen_test_main.hpp"
#include "preview/sound_figures.hpp"
#include "shaping/batch_edit.hpp"
#include "shaping/batch_edit_dialog.hpp"
#include "shaping/list_edits_controller.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QUndoStack>
#include <cmath>
#include <sstream>

using zelk::SlotTable;
using zelk::SoundSource;
using zelk::app::BatchEdit;
using zelk::app::BatchEditDialog;
using zelk::app::BatchEditKind;
using zelk::shaping::Level;
using zelk::shaping::SoundEdits;
using zelktest::WindowHarness;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The text of the window's message label, which the tests compare word for word.
QString status(WindowHarness& h) {
    return h->message_label->text();
}

// Each check uses the reference at once and never holds it across an edit, undo or redo.
const SoundEdits& editsOf(WindowHarness& h, int slot) {
    return h->slotTable().row(slot).source.edits;
}

// Null when the window has no action of that name, which callers check before using it.
QAction* action(WindowHarness& h, const char* name) {
    return h.window().findChild<QAction*>(QString::fromLatin1(name));
}

// The first click has no modifier, so it replaces an earlier choice; the Ctrl-clicks add to it.
// {0, 1, 2} is a click on 0, then Ctrl-clicks on 1 and 2.
void chooseRows(WindowHarness& h, const std::vector<int>& rows) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        h.clickRow(rows[k], k == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
}

/// The dialog 選択した音声を編集… opens for the chosen `rows`.
BatchEditDialog* openDialog(WindowHarness& h, const std::vector<int>& rows) {
    chooseRows(h, rows);
    QAction* entry = action(h, "action_batch_edit");
    // A disabled entry gives null, so a test that expected the dialog stops there instead of
    // acting on one that was never opened.
    if (entry == nullptr || !entry->isEnabled()) {
        return nullptr;
    }
    // trigger() has to come back with the dialog still open, since the next line fetches it; a
    // dialog running its own event loop would block here.
    entry->trigger();
    return h.window().batchEditDialog();
}

/// Chooses `edit` in `dialog` as a user does, and presses 適用.
void apply(BatchEditDialog* dialog, const BatchEdit& edit) {
    // The kind is looked up by its stored data, not by its position, so the order of the entries
    // in the box does not matter.
    auto* kind = dialog->findChild<QComboBox*>("batch_edit_kind");
    kind->setCurrentIndex(kind->findData(static_cast<int>(edit.kind)));
    dialog->findChild<QDoubleSpinBox*>("batch_edit_value")->setValue(edit.value);
    QTest::mouseClick(dialog->findChild<QPushButton*>("batch_edit_apply"), Qt::LeftButton);
}

// Sets only the level fields. Comparing a slot with this also shows that no trim, fade or other
// edit slipped in.
SoundEdits gained(double db) {
    SoundEdits edits;
    edits.level = Level::Gain;
    edits.levelDb = db;
    return edits;
}

// Bounds are in frames: trimmed(0, 30 * 24000) keeps the first 30 s of a 24 kHz sound.
SoundEdits trimmed(std::int64_t start, std::int64_t end) {
    SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    return edits;
}

/// A kick: a falling sine that dies away, nearly all peak.
std::vector<std::int16_t> kick() {
    // Half a second at 24 kHz. The phase is summed frame by frame because the pitch changes: 150
    // Hz at the start, about 87 Hz after 30 ms, then towards 50 Hz. The amplitude starts at 30000
    // and only falls, so the samples fit 16 bits.
    std::vector<std::int16_t> out(12000);
    double phase = 0.0;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = static_cast<double>(k) / 24000.0;
        phase += 2.0 * M_PI * (50.0 + 100.0 * std::exp(-t / 0.03)) / 24000.0;
        out[k] =
            static_cast<std::int16_t>(std::lround(30000.0 * std::exp(-t / 0.04) * std::sin(phase)));
    }
    return out;
}

// 0.8 s of a steady 440 Hz sine. `amp` is in 16-bit steps: 1000 peaks near −30 dBFS, while 2
// leaves only the values −2 to 2.
std::vector<std::int16_t> tone(double amp) {
    std::vector<std::int16_t> out(19200);
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = static_cast<std::int16_t>(
            std::lround(amp * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(k) / 24000.0)));
    }
    return out;
}

// Works the sound out again from the slot's source and edits, so the loudness and peak checks
// measure the result itself, not figures reported by the window.
zelk::Sound editedOf(WindowHarness& h, int slot) {
    const SoundSource& source = h->slotTable().row(slot).source;
    return zelk::editedSound(zelk::workingSoundOf(source), source);
}

} // namespace

// The plan test calls planBatchEdit on a bare table; the others each drive a window of their own,
// so no list, choice or undo stack carries over between tests.
class BatchEditTest : public QObject {
    Q_OBJECT

  private slots:
    void planSkipsWhatCannotTakeTheEdit_data();
    void planSkipsWhatCannotTakeTheEdit();
    void entryNeedsTwoChosenSounds();
    void gainOnFilesAndABankSoundIsOneStep();
    void resetPastFiftySecondsIsRefusedInTheDialog();
    void matchLoudnessIsOneStepNamingWhatItLeft();
};

// `changed` counts the slots whose edits would differ afterwards, `banksLeft` the bank sounds the
// edit cannot apply to. A 3 dB gain changes slots 0 and 3 and leaves bank slot 1, hence 2 and 1.
void BatchEditTest::planSkipsWhatCannotTakeTheEdit_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("banksLeft");
    // Slots: 0 a file with fades, 1 a trimmed bank sound, 2 missing, 3 a plain file.
    QTest::newRow("gain") << int(BatchEditKind::Gain) << 3.0 << 2 << 1;
    // 0 dB changes no sound: no step, no mark.
    QTest::newRow("gain 0 dB") << int(BatchEditKind::Gain) << 0.0 << 0 << 1;
    QTest::newRow("normalize") << int(BatchEditKind::Normalize) << -1.0 << 2 << 1;
    // Unlike a gain of 0 dB, the 0.0 here does not make the edit empty: removing DC is on or off,
    // so both files change.
    QTest::newRow("dc") << int(BatchEditKind::RemoveDc) << 0.0 << 2 << 1;
    // Slot 0 already fades in over 10 ms: no change there.
    QTest::newRow("fade in as it is") << int(BatchEditKind::FadeIn) << 10.0 << 1 << 1;
    // Slot 0 has only a fade in, so a fade out is new to both files.
    QTest::newRow("fade out") << int(BatchEditKind::FadeOut) << 20.0 << 2 << 1;
    // The bank sound's trim goes; the plain file has nothing to reset.
    QTest::newRow("reset") << int(BatchEditKind::Reset) << 0.0 << 2 << 0;
}

void BatchEditTest::planSkipsWhatCannotTakeTheEdit() {
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(int, changed);
    QFETCH(int, banksLeft);
    SlotTable table;
    table.append("a.wav", "1.00", 24000);
    SoundEdits faded;
    faded.fadeInMs = 10;
    QVERIFY(table.setEdits(0, faded));
    // 300 frames at 24 kHz last 0.0125 s, hence the "0.01" given to the table.
    const Bytes codes = zelktest::codeRun(300);
    table.append(SoundSource::fromBank("old.mid", 0, codes), "0.01", 300);
    // The trim gives a reset something to take away from the bank sound; without it the reset row
    // would count one change, not two.
    QVERIFY(table.setEdits(1, trimmed(20, 200)));
    SoundSource gone = SoundSource::wav("gone.wav");
    table.appendSoundless(gone, zelk::SlotTable::Absence::missing("gone.wav: no such file",
                                                                  zelk::ErrorKind::NotFound));
    table.append("d.wav", "0.50", 12000);

    const zelk::app::BatchEditPlan plan =
        zelk::app::planBatchEdit(table, {0, 1, 2, 3}, {BatchEditKind(kind), value});
    QCOMPARE(static_cast<int>(plan.changes.size()), changed);
    QCOMPARE(plan.bankSoundsLeft, banksLeft);
    // The missing slot is counted for each kind of edit, even when 0 dB leaves no changes at all.
    QCOMPARE(plan.missingSkipped, 1);
    // Planning leaves the table as it was: `before` still equals the row's edits, and `after` is
    // the same edit applied to them. The counts alone would not notice a wrong slot in the plan.
    for (const auto& change : plan.changes) {
        QCOMPARE(change.before, table.row(change.slot).source.edits);
        QCOMPARE(change.after,
                 zelk::app::withBatchEdit(change.before, {BatchEditKind(kind), value}));
        QVERIFY(change.slot != 2);
    }
}

void BatchEditTest::entryNeedsTwoChosenSounds() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b.wav");
    zelktest::writeSineWav(a, 2400);
    zelktest::writeSineWav(b, 2400);
    h.dropFiles({a, b});
    QAction* entry = action(h, "action_batch_edit");
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->text(), QStringLiteral("選択した音声を編集…"));
    chooseRows(h, {0});
    QVERIFY(!entry->isEnabled());
    // An empty row is no sound.
    chooseRows(h, {1, 5});
    // Two rows are chosen but only slot 1 holds a sound, so the entry goes by the number of
    // sounds, not of rows.
    QVERIFY(!entry->isEnabled());
    chooseRows(h, {0, 1});
    QVERIFY(entry->isEnabled());
}

void BatchEditTest::gainOnFilesAndABankSoundIsOneStep() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b.wav");
    const std::string bank = h.dir.file("old.mid");
    zelktest::writeSineWav(a, 4800);
    zelktest::writeSineWav(b, 2400, 48000, 2);
    const Bytes codes = zelktest::codeRun(300);
    zelktest::writeBank(bank, {codes});
    QVERIFY(h.dropFiles({a, b, bank}));
    // Trimmed before the steps are counted, so that the count below measures the batch edit alone
    // and the bank sound has an edit that must survive it.
    QVERIFY(h.window().edit_slot(2, trimmed(10, 250), QStringLiteral("トリミング")));
    QUndoStack* stack = h.window().undoStack();
    const int steps = stack->count();

    BatchEditDialog* dialog = openDialog(h, {0, 1, 2});
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    apply(dialog, {BatchEditKind::Gain, -6});
    QCOMPARE(status(h), QStringLiteral("音量を2個の音声に適用しました。バンクの音声1個は音量を変更"
                                       "できないため、そのままです。"));
    // Polled, because the dialog may go only once the event loop runs.
    QTRY_VERIFY(h.window().batchEditDialog() == nullptr);
    QCOMPARE(editsOf(h, 0), gained(-6));
    QCOMPARE(editsOf(h, 1), gained(-6));
    QCOMPARE(editsOf(h, 2), trimmed(10, 250));
    // Two slots changed, yet the stack grew by one, so a single undo takes back both.
    QCOMPARE(stack->count(), steps + 1);

    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("音量を元に戻しました。"));
    QVERIFY(editsOf(h, 0).isEmpty());
    QVERIFY(editsOf(h, 1).isEmpty());
    h.window().redo();
    QCOMPARE(editsOf(h, 1), gained(-6));

    // A fade on top, then the bank the export writes is the core's of the same edits.
    apply(openDialog(h, {0, 1, 2}), {BatchEditKind::FadeOut, 25});
    QCOMPARE(status(h), QStringLiteral("フェードアウトを2個の音声に適用しました。バンクの音声1個は"
                                       "フェードアウトを変更できないため、そのままです。"));
    // The expected sources are built by hand, not read from the table, so a wrong edit stored
    // there would show up as different bytes.
    SoundSource first = SoundSource::wav(a);
    first.edits = gained(-6);
    first.edits.fadeOutMs = 25;
    SoundSource second = SoundSource::wav(b);
    second.edits = first.edits;
    SoundSource third = SoundSource::fromBank(bank, 0, codes);
    third.edits = trimmed(10, 250);
    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    QVERIFY(h.exportAndWait());
    std::ostringstream diag;
    const zelk::BankOptions options{h.window().isOutReset(), h.window().isOutPlay(),
                                    h.window().isApplyGain()};
    QVERIFY(zelktest::readBytes(h.dir.file("out.mid")) ==
            zelk::buildBank({first, second, third}, options, diag).bytes);
}

// The sounds take 30 + 1 + 18 = 49 s once the long one is trimmed. A reset would bring back its 40
// s and make 59 s, past the limit. The trim has to come before the filler is dropped, or the
// filler would not fit either.
void BatchEditTest::resetPastFiftySecondsIsRefusedInTheDialog() {
    WindowHarness h;
    const std::string longer = h.dir.file("long.wav");
    const std::string other = h.dir.file("other.wav");
    const std::string filler = h.dir.file("filler.wav");
    zelktest::writeSineWav(longer, 40 * 24000);
    zelktest::writeSineWav(other, 24000);
    zelktest::writeSineWav(filler, 18 * 24000);
    QVERIFY(h.dropFiles({longer, other}));
    QVERIFY(h.window().edit_slot(0, trimmed(0, 30 * 24000), QStringLiteral("トリミング")));
    QVERIFY(h.window().edit_slot(1, gained(2), QStringLiteral("音量")));
    QVERIFY(h.dropFiles({filler}));
    const SlotTable before = h->slotTable();
    QUndoStack* stack = h.window().undoStack();
    const int steps = stack->count();
    h->message_label->clear();

    BatchEditDialog* dialog = openDialog(h, {0, 1});
    QVERIFY(dialog != nullptr);
    apply(dialog, {BatchEditKind::Reset, 0});
    // Refused where the user acted: the dialog stays, with the reason under its fields.
    QVERIFY(h.window().batchEditDialog() == dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel*>("batch_edit_refusal")->text(), zelktest::kTooLong);
    QCOMPARE(h->slotTable().fileSizesLine(), before.fileSizesLine());
    QCOMPARE(editsOf(h, 0), trimmed(0, 30 * 24000));
    // Resetting slot 1 would not lengthen anything, yet its gain stays too: the edit is refused as
    // a whole.
    QCOMPARE(editsOf(h, 1), gained(2));
    QCOMPARE(stack->count(), steps);

    // Another edit that fits is still taken from the same dialog.
    apply(dialog, {BatchEditKind::RemoveDc, 0});
    QCOMPARE(status(h), QStringLiteral("DC除去を2個の音声に適用しました。"));
    QVERIFY(editsOf(h, 0).isRemoveDc && editsOf(h, 1).isRemoveDc);
    QCOMPARE(stack->count(), steps + 1);
}

void BatchEditTest::matchLoudnessIsOneStepNamingWhatItLeft() {
    WindowHarness h;
    const std::string drum = h.dir.file("kick.wav");
    const std::string pad = h.dir.file("pad.wav");
    const std::string quiet = h.dir.file("quiet.wav");
    const std::string bank = h.dir.file("old.mid");
    zelktest::writeWav16(drum, kick(), 24000, 1);
    zelktest::writeWav16(pad, tone(1000.0), 24000, 1);
    zelktest::writeWav16(quiet, tone(2.0), 24000, 1); // about −85 dBFS
    const Bytes codes = zelktest::codeRun(300);
    zelktest::writeBank(bank, {codes});
    QVERIFY(h.dropFiles({drum, pad, quiet, bank}));
    // An earlier gain, so that undo has to bring back −20 dB here and not just empty edits.
    QVERIFY(h.window().edit_slot(1, gained(-20), QStringLiteral("音量")));
    QUndoStack* stack = h.window().undoStack();
    const int steps = stack->count();

    // The default target: the loudest both reach with no peak above −1 dBFS.
    BatchEditDialog* dialog = openDialog(h, {0, 1, 2, 3});
    QVERIFY(dialog != nullptr);
    // −60.1 stands for the automatic target: the box shows the text checked below in place of a
    // number.
    apply(dialog, {BatchEditKind::MatchLoudness, -60.1});
    QCOMPARE(dialog->findChild<QDoubleSpinBox*>("batch_edit_value")->text(),
             QStringLiteral("自動（ピーク-1 dBFSまでで最大）"));
    // The measuring runs on a worker, so the message comes some time after the click.
    QTRY_VERIFY(status(h).contains(QStringLiteral("LUFSに揃えました。")));
    QVERIFY(status(h).startsWith(QStringLiteral("2個の音声の音量を")));
    QVERIFY(status(h).endsWith(QStringLiteral(
        "小さすぎて測定できない音声1個は、そのままです。バンクの音声1個は音量を変更できないため、"
        "そのままです。")));
    QCOMPARE(stack->count(), steps + 1);
    // The dialog stays to name the slot it left.
    QVERIFY(h.window().batchEditDialog() == dialog);
    QCOMPARE(dialog->findChild<QLabel*>("batch_edit_refusal")->text(),
             QStringLiteral("小さすぎて測定できないため、そのままの音声: 02"));
    const double drumLoudness = *zelk::loudness::highestMomentaryLoudness(editedOf(h, 0).samples);
    const double padLoudness = *zelk::loudness::highestMomentaryLoudness(editedOf(h, 1).samples);
    QVERIFY2(std::abs(drumLoudness - padLoudness) <= 0.1,
             qPrintable(QStringLiteral("%1 %2").arg(drumLoudness).arg(padLoudness)));
    // The kick is nearly all peak, so it sets the automatic target: its peak lands on −1 dBFS and
    // the pad is brought to the same loudness.
    QVERIFY(std::abs(zelk::preview::soundFigures(editedOf(h, 0).samples).peakDbfs + 1.0) < 0.02);
    // The match is stored as an ordinary gain on each slot.
    QCOMPARE(editsOf(h, 0).level, Level::Gain);
    QCOMPARE(editsOf(h, 1).level, Level::Gain);
    QVERIFY(editsOf(h, 2).isEmpty());
    QVERIFY(editsOf(h, 3).isEmpty());

    // The bank the export writes is the core's of the same gains.
    std::vector<SoundSource> sources;
    // The gains were measured, not typed, so the expected sources come from the table here.
    for (int slot = 0; slot < 4; ++slot) {
        sources.push_back(h->slotTable().row(slot).source);
    }
    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    QVERIFY(h.exportAndWait());
    std::ostringstream diag;
    QVERIFY(zelktest::readBytes(h.dir.file("out.mid")) ==
            zelk::buildBank(sources, {true, true, h.window().isApplyGain()}, diag).bytes);

    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("音量揃えを元に戻しました。"));
    QVERIFY(editsOf(h, 0).isEmpty());
    QCOMPARE(editsOf(h, 1), gained(-20));

    // A typed target too loud for the kick: held by its peak, and named.
    apply(dialog, {BatchEditKind::MatchLoudness, -8.0});
    // The undo message does not contain this text, so the wait cannot end on the message of the
    // first match.
    QTRY_VERIFY(status(h).contains(QStringLiteral("LUFSに揃えました。")));
    QVERIFY(status(h).startsWith(QStringLiteral("2個の音声の音量を-8.0 LUFSに揃えました。1個は目標"
                                                "まで上げていません。")));
    // Slots are named from 00: the kick is held by its peak, and the quiet tone is again left
    // alone.
    QCOMPARE(dialog->findChild<QLabel*>("batch_edit_refusal")->text(),
             QStringLiteral("ピークが-1 dBFSに達するため、目標まで上げていない音声: 00\n"
                            "小さすぎて測定できないため、そのままの音声: 02"));
    QVERIFY(std::abs(zelk::preview::soundFigures(editedOf(h, 0).samples).peakDbfs + 1.0) < 0.01);
    // A steady sine peaks only a few dB above its loudness, so the pad reaches −8 LUFS while its
    // peak is still below −1 dBFS.
    QVERIFY(std::abs(*zelk::loudness::highestMomentaryLoudness(editedOf(h, 1).samples) + 8.0) <
            0.05);
}

ZELK_WINDOW_TEST_MAIN(BatchEditTest)
#include "test_batch_edit.moc"
