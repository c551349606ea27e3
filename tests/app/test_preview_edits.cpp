// Shaping a slot in the preview window: its fields set the slot's edits as undo steps, the list
// and the counters follow the edited lengths, the export carries the edited sound, an edit past
// 50 s is refused, and a bank's sound offers only its trim. Through the real widgets: values
// typed and entered, arrow keys held on a field.
#include "bank_fixture.hpp"
#include "encoder/bank_build.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_window.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>
#include <sstream>

using zelk::SoundSource;
using zelk::app::PreviewWindow;
using zelk::shaping::kSoundEnd;
using zelk::shaping::SoundEdits;
using zelktest::WindowHarness;

namespace {

using Bytes = std::vector<std::uint8_t>;

const QString kBankTip = QStringLiteral(
    "MIDIファイルから読み込んだ音声は再圧縮しないため、\nトリミング(開始・終了)のみ変更できます。");

QDoubleSpinBox* numberField(PreviewWindow& window, const char* name) {
    auto* box = window.findChild<QDoubleSpinBox*>(name);
    if (box == nullptr) {
        QTest::qFail(name, __FILE__, __LINE__);
    }
    return box;
}

QCheckBox* checkField(PreviewWindow& window, const char* name) {
    return window.findChild<QCheckBox*>(name);
}

/// Clicks into `box` in its window, made the active one, as a user does before typing.
void focusByClick(QWidget* box) {
    QApplication::setActiveWindow(box->window());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

/// Types `text` into `box` over what it shows and enters it.
void type(QDoubleSpinBox* box, const QString& text) {
    focusByClick(box);
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

/// `key` held down on the focused `box`: one press, then `repeats` more from the keyboard's
/// auto-repeat, then the release.
void holdKey(QWidget* box, Qt::Key key, int repeats) {
    for (int k = 0; k <= repeats; ++k) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), k > 0);
        QApplication::sendEvent(box, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
}

/// One touchpad scroll over `box`: its notches in turn, up for positive ones, as one gesture.
void touchpadScroll(QWidget* box, std::initializer_list<int> notches) {
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    Qt::ScrollPhase phase = Qt::ScrollBegin;
    for (const int notch : notches) {
        QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notch), Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QApplication::sendEvent(box, &event);
        phase = Qt::ScrollUpdate;
    }
}

/// Opens the preview window on `row`, with the list's work done.
PreviewWindow& previewOf(WindowHarness& h, int row) {
    h.clickRow(row);
    h.window().preview().openPreview();
    return h.window().preview().previewWindow();
}

Bytes exportTo(WindowHarness& h, const std::string& name) {
    h.saveAnswer = QString::fromStdString(h.dir.file(name));
    if (!h.exportAndWait()) {
        QTest::qFail("the export did not end", __FILE__, __LINE__);
        return {};
    }
    return zelktest::readBytes(h.dir.file(name));
}

/// The bank the core makes of `sources` with the window's options.
Bytes expectedBank(WindowHarness& h, const std::vector<SoundSource>& sources) {
    std::ostringstream diag;
    const zelk::BankOptions options{h.window().isOutReset(), h.window().isOutPlay(),
                                    h.window().isApplyGain()};
    return zelk::buildBank(sources, options, diag).bytes;
}

QString status(WindowHarness& h) {
    return h->message_label->text();
}

} // namespace

class PreviewEditsTest : public QObject {
    Q_OBJECT

  private slots:
    void fieldsAreNamedAndShowTheChosenSlot();
    void fadeAndTrimChangeTheListTheCountersAndTheBank();
    void undoAndRedoAnEdit();
    void aFieldHeldDownIsOneStep();
    void anEditPastFiftySecondsIsRefused();
    void aBankSoundOffersOnlyItsTrim();
    void silenceIsTrimmedAtTheThreshold();
    void undoAndRedoKeysWorkInThePreviewWindow_data();
    void undoAndRedoKeysWorkInThePreviewWindow();
    void tabReachesEveryFieldAndSpacePlaysFromANumber();
    void aFadeIsNoLongerThanTheKeptSound();
    void anEmptyPreviewShowsNoValues();
    void theWindowOpensWhereItWasClosed();
};

void PreviewEditsTest::fieldsAreNamedAndShowTheChosenSlot() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 24000);
    h.dropFiles({a});
    PreviewWindow& window = previewOf(h, 0);
    const std::pair<const char*, const char*> names[] = {
        {"preview_trim_start", "開始"},
        {"preview_trim_end", "終了"},
        {"preview_fade_in", "フェードイン"},
        {"preview_fade_out", "フェードアウト"},
        {"preview_gain", "音量"},
        {"preview_normalize", "ノーマライズ"},
        {"preview_normalize_target", "ノーマライズの目標"},
        {"preview_remove_dc", "DC除去"},
    };
    for (const auto& [name, accessible] : names) {
        auto* widget = window.findChild<QWidget*>(name);
        QVERIFY2(widget != nullptr, name);
        QCOMPARE(widget->accessibleName(), QString::fromUtf8(accessible));
        QVERIFY2(!widget->toolTip().isEmpty(), name);
    }
    QCOMPARE(numberField(window, "preview_trim_start")->value(), 0.0);
    QCOMPARE(numberField(window, "preview_trim_end")->value(), 1.0);
    QVERIFY(numberField(window, "preview_fade_in")->isEnabled());
    QVERIFY(!numberField(window, "preview_normalize_target")->isEnabled());
    // An empty slot has nothing to shape.
    h.clickRow(3);
    QVERIFY(!numberField(window, "preview_trim_start")->isEnabled());
    QVERIFY(!numberField(window, "preview_fade_in")->isEnabled());
    QVERIFY(!checkField(window, "preview_remove_dc")->isEnabled());
}

void PreviewEditsTest::fadeAndTrimChangeTheListTheCountersAndTheBank() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b.wav");
    zelktest::writeSineWav(a, 24000);
    zelktest::writeSineWav(b, 12000);
    h.dropFiles({a, b});
    const Bytes unedited = exportTo(h, "unedited.mid");
    PreviewWindow& window = previewOf(h, 0);

    type(numberField(window, "preview_fade_in"), QStringLiteral("50"));
    QCOMPARE(status(h), QStringLiteral("フェードインを変更しました。"));
    QCOMPARE(h.cell(0, 1), QStringLiteral("1.00"));
    type(numberField(window, "preview_trim_end"), QStringLiteral("0.6"));
    QCOMPARE(status(h), QStringLiteral("トリミングを変更しました。"));
    QCOMPARE(h.cell(0, 1), QStringLiteral("0.60"));
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("01.10/50.00[秒]"));
    type(numberField(window, "preview_trim_start"), QStringLiteral("0.1"));
    QCOMPARE(h.cell(0, 1), QStringLiteral("0.50"));
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("01.00/50.00[秒]"));
    // The start may not pass the end: its field stops a millisecond before it.
    QCOMPARE(numberField(window, "preview_trim_start")->maximum(), 0.599);

    SoundEdits edits;
    edits.fadeInMs = 50;
    edits.trimStart = 2400;
    edits.trimEnd = 14400;
    QCOMPARE(h->slotTable().row(0).source.edits, edits);
    QCOMPARE(h->slotTable().file_sizes()[0], std::int64_t{12000});
    SoundSource first = SoundSource::wav(a);
    first.edits = edits;
    const Bytes edited = exportTo(h, "edited.mid");
    QVERIFY(edited != unedited);
    QVERIFY(edited == expectedBank(h, {first, SoundSource::wav(b)}));

    // The other slot keeps its own edits: none.
    h.clickRow(1);
    QCOMPARE(numberField(window, "preview_fade_in")->value(), 0.0);
    QCOMPARE(numberField(window, "preview_trim_end")->value(), 0.5);
    h.clickRow(0);
    QCOMPARE(numberField(window, "preview_fade_in")->value(), 50.0);
    QCOMPARE(numberField(window, "preview_trim_start")->value(), 0.1);
}

void PreviewEditsTest::undoAndRedoAnEdit() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 24000);
    h.dropFiles({a});
    PreviewWindow& window = previewOf(h, 0);
    QDoubleSpinBox* end = numberField(window, "preview_trim_end");
    QDoubleSpinBox* fadeIn = numberField(window, "preview_fade_in");
    QCheckBox* dc = checkField(window, "preview_remove_dc");
    type(fadeIn, QStringLiteral("20"));
    type(end, QStringLiteral("0.25"));
    dc->click();
    QVERIFY(h->slotTable().row(0).source.edits.isRemoveDc);
    QCOMPARE(h.window().undoStack()->count(), 4); // the drop and three edits

    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("DC除去を元に戻しました。"));
    QVERIFY(!dc->isChecked());
    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("トリミングを元に戻しました。"));
    QCOMPARE(h.cell(0, 1), QStringLiteral("1.00"));
    QCOMPARE(end->value(), 1.0);
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("01.00/50.00[秒]"));
    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("フェードインを元に戻しました。"));
    QCOMPARE(fadeIn->value(), 0.0);
    QVERIFY(h->slotTable().row(0).source.edits.isEmpty());

    h.window().redo();
    QCOMPARE(status(h), QStringLiteral("フェードインをやり直しました。"));
    QCOMPARE(fadeIn->value(), 20.0);
    h.window().redo();
    QCOMPARE(h.cell(0, 1), QStringLiteral("0.25"));
    QCOMPARE(end->value(), 0.25);
    QCOMPARE(h->slotTable().row(0).source.edits.trimEnd, std::int64_t{6000});
}

void PreviewEditsTest::aFieldHeldDownIsOneStep() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 24000);
    h.dropFiles({a});
    PreviewWindow& window = previewOf(h, 0);
    QDoubleSpinBox* fadeOut = numberField(window, "preview_fade_out");
    QDoubleSpinBox* gain = numberField(window, "preview_gain");
    QUndoStack* stack = h.window().undoStack();
    const int before = stack->count();
    focusByClick(fadeOut);
    // The spin box speeds up on its own while a key is held: at least a step per press.
    holdKey(fadeOut, Qt::Key_Up, 5);
    const double held = fadeOut->value();
    QVERIFY(held >= 30.0);
    QCOMPARE(stack->count(), before + 1);
    QCOMPARE(h->slotTable().row(0).source.edits.fadeOutMs, held);
    // Another field is another step, and so is the first field again after it.
    focusByClick(gain);
    holdKey(gain, Qt::Key_Down, 1);
    QCOMPARE(stack->count(), before + 2);
    QVERIFY(gain->value() <= -1.0);
    QCOMPARE(h->slotTable().row(0).source.edits.levelDb, gain->value());
    focusByClick(fadeOut);
    QTest::keyClick(fadeOut, Qt::Key_Down);
    QCOMPARE(stack->count(), before + 3);

    h.window().undo();
    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("音量を元に戻しました。"));
    QCOMPARE(gain->value(), 0.0);
    QCOMPARE(fadeOut->value(), held);
    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("フェードアウトを元に戻しました。"));
    QCOMPARE(fadeOut->value(), 0.0);
    QVERIFY(h->slotTable().row(0).source.edits.isEmpty());
    QCOMPARE(stack->index(), before);

    // A field taken back to where it was in one gesture leaves no step behind, also the end
    // of a sound that does not end on a whole millisecond.
    focusByClick(fadeOut);
    touchpadScroll(fadeOut, {1, -1});
    QCOMPARE(stack->count(), before);
    const std::string odd = h.dir.file("odd.wav");
    zelktest::writeSineWav(odd, 12345);
    h.dropFiles({odd});
    h.clickRow(1);
    QDoubleSpinBox* end = numberField(window, "preview_trim_end");
    QCOMPARE(end->value(), 0.514);
    const int oddBefore = stack->count();
    focusByClick(end);
    touchpadScroll(end, {-1});
    QCOMPARE(h->slotTable().file_sizes()[1], std::int64_t{12096}); // 0.504 s
    touchpadScroll(end, {-1, 1});
    QCOMPARE(h->slotTable().file_sizes()[1], std::int64_t{12096});
    QCOMPARE(stack->count(), oddBefore + 1);
    // Each press of a key is a gesture of its own.
    QTest::keyClick(end, Qt::Key_Up);
    QVERIFY(h->slotTable().row(1).source.edits.isEmpty());
    QCOMPARE(h->slotTable().file_sizes()[1], std::int64_t{12345});
    QCOMPARE(stack->count(), oddBefore + 2);
    QTest::keyClick(end, Qt::Key_Down);
    QTest::keyClick(end, Qt::Key_Up);
    QCOMPARE(stack->count(), oddBefore + 4);
}

void PreviewEditsTest::anEditPastFiftySecondsIsRefused() {
    WindowHarness h;
    const std::string longer = h.dir.file("long.wav");
    const std::string shorter = h.dir.file("short.wav");
    zelktest::writeSineWav(longer, 40 * 24000);
    zelktest::writeSineWav(shorter, 24000);
    h.dropFiles({longer});
    PreviewWindow& window = previewOf(h, 0);
    QDoubleSpinBox* end = numberField(window, "preview_trim_end");
    type(end, QStringLiteral("39"));
    // 39 s and 10.5 s fit in 50 s; the trim of the first widened again would not.
    const std::string third = h.dir.file("third.wav");
    zelktest::writeSineWav(third, 9 * 24000 + 12000);
    h.dropFiles({shorter, third});
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("49.50/50.00[秒]"));
    h.clickRow(0);
    const int steps = h.window().undoStack()->count();
    const zelk::SlotTable before = h->slotTable();

    type(end, QStringLiteral("39.6"));
    QCOMPARE(status(h), zelktest::kTooLong);
    // Said beside the fields too: the preview window usually covers the status line.
    auto* note = window.findChild<QLabel*>("preview_edit_note");
    QVERIFY(note != nullptr);
    QVERIFY(note->isVisibleTo(&window));
    QCOMPARE(note->text(), zelktest::kTooLong);
    QCOMPARE(end->value(), 39.0);
    QCOMPARE(h.cell(0, 1), QStringLiteral("39.00"));
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("49.50/50.00[秒]"));
    QCOMPARE(h.window().undoStack()->count(), steps);
    QCOMPARE(h->slotTable().fileSizesLine(), before.fileSizesLine());
    QVERIFY(h->slotTable().row(0).source == before.row(0).source);

    // Up to 50 s exactly is taken, and the note goes.
    type(end, QStringLiteral("39.5"));
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("50.00/50.00[秒]"));
    QVERIFY(!note->isVisibleTo(&window));
}

void PreviewEditsTest::aBankSoundOffersOnlyItsTrim() {
    WindowHarness h;
    const std::string bank = h.dir.file("old.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(3000, 20)});
    h.dropFiles({bank});
    PreviewWindow& window = previewOf(h, 0);
    QVERIFY(numberField(window, "preview_trim_start")->isEnabled());
    QVERIFY(numberField(window, "preview_trim_end")->isEnabled());
    for (const char* name :
         {"preview_fade_in", "preview_fade_out", "preview_gain", "preview_normalize",
          "preview_normalize_target", "preview_remove_dc"}) {
        auto* widget = window.findChild<QWidget*>(name);
        QVERIFY2(!widget->isEnabled(), name);
        QCOMPARE(widget->toolTip(), kBankTip);
    }

    type(numberField(window, "preview_trim_start"), QStringLiteral("0.01"));
    QCOMPARE(h.cell(0, 1), QStringLiteral("0.12")); // 2,760 frames
    SoundEdits edits;
    edits.trimStart = 240;
    QCOMPARE(h->slotTable().row(0).source.edits, edits);
    SoundSource source = zelk::soundsOfBank(bank).at(0);
    source.edits = edits;
    QVERIFY(exportTo(h, "again.mid") == expectedBank(h, {source}));

    // A WAV file chosen next offers everything again.
    const std::string wav = h.dir.file("voice.wav");
    zelktest::writeSineWav(wav, 6000);
    h.dropFiles({wav});
    h.clickRow(1);
    QVERIFY(numberField(window, "preview_fade_in")->isEnabled());
    QVERIFY(numberField(window, "preview_fade_in")->toolTip() != kBankTip);
}

void PreviewEditsTest::silenceIsTrimmedAtTheThreshold() {
    WindowHarness h;
    // 0.5 s of silence, 0.5 s at 1,000 (about −30 dBFS), 0.5 s of silence; and silence only.
    std::vector<std::int16_t> samples(36000, 0);
    std::fill(samples.begin() + 12000, samples.begin() + 24000, std::int16_t{1000});
    const std::string framed = h.dir.file("framed.wav");
    const std::string silent = h.dir.file("silent.wav");
    zelktest::writeWav16(framed, samples, 24000, 1);
    zelktest::writeWav16(silent, std::vector<std::int16_t>(2400, 0), 24000, 1);
    h.dropFiles({framed, silent});
    PreviewWindow& window = previewOf(h, 0);
    auto* trimSilence = window.findChild<QPushButton*>("preview_trim_silence");
    QDoubleSpinBox* threshold = numberField(window, "preview_silence_threshold");
    QCOMPARE(trimSilence->accessibleName(), QStringLiteral("無音を詰める"));
    QCOMPARE(threshold->value(), -60.0);

    // Above the sound's level nothing reaches the threshold: the sound stays whole.
    type(threshold, QStringLiteral("-20"));
    QTest::mouseClick(trimSilence, Qt::LeftButton);
    QTRY_COMPARE(status(h), QStringLiteral("しきい値を超える音がないため、音声全体を残しました。"));
    QVERIFY(h->slotTable().row(0).source.edits.isEmpty());

    // 10 ms kept on either side: frames 11,760 … 24,240, 0.52 s.
    type(threshold, QStringLiteral("-60"));
    QTest::mouseClick(trimSilence, Qt::LeftButton);
    QTRY_COMPARE(h.cell(0, 1), QStringLiteral("0.52"));
    QCOMPARE(h->slotTable().row(0).source.edits.trimStart, std::int64_t{11760});
    QCOMPARE(h->slotTable().row(0).source.edits.trimEnd, std::int64_t{24240});
    QCOMPARE(numberField(window, "preview_trim_start")->value(), 0.49);
    QCOMPARE(numberField(window, "preview_trim_end")->value(), 1.01);
    h.window().undo();
    QCOMPARE(status(h), QStringLiteral("無音の除去を元に戻しました。"));
    QCOMPARE(h.cell(0, 1), QStringLiteral("1.50"));

    h.clickRow(1);
    QTest::mouseClick(trimSilence, Qt::LeftButton);
    QTRY_COMPARE(status(h), QStringLiteral("しきい値を超える音がないため、音声全体を残しました。"));
    QCOMPARE(h.cell(1, 1), QStringLiteral("0.10"));
}

void PreviewEditsTest::undoAndRedoKeysWorkInThePreviewWindow_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("fadeIn");
    QTest::addColumn<QString>("status");
    QTest::newRow("Ctrl+Z") << "Ctrl+Z" << 0.0 << "フェードインを元に戻しました。";
    QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Z, Ctrl+Shift+Z" << 50.0
                                  << "フェードインをやり直しました。";
    QTest::newRow("Ctrl+Y") << "Ctrl+Z, Ctrl+Y" << 50.0 << "フェードインをやり直しました。";
}

void PreviewEditsTest::undoAndRedoKeysWorkInThePreviewWindow() {
    QFETCH(QString, keys);
    QFETCH(double, fadeIn);
    QFETCH(QString, status);
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 24000);
    h.dropFiles({a});
    PreviewWindow& window = previewOf(h, 0);
    QDoubleSpinBox* field = numberField(window, "preview_fade_in");
    type(field, QStringLiteral("50"));
    QCOMPARE(h->slotTable().row(0).source.edits.fadeInMs, 50.0);

    // Typed in the field that still has the focus, in the preview window, not the main one.
    QVERIFY(field->hasFocus());
    for (const QString& key : keys.split(QStringLiteral(", "))) {
        QTest::keySequence(field, QKeySequence(key));
    }
    QCOMPARE(h->slotTable().row(0).source.edits.fadeInMs, fadeIn);
    QCOMPARE(field->value(), fadeIn);
    QCOMPARE(h->message_label->text(), status);
}

void PreviewEditsTest::tabReachesEveryFieldAndSpacePlaysFromANumber() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 24000);
    h.dropFiles({a});
    PreviewWindow& window = previewOf(h, 0);
    QDoubleSpinBox* start = numberField(window, "preview_trim_start");
    focusByClick(start);
    // The trim view's two handles come before; 開始 leads the fields, the normalize target
    // waits for normalizing (disabled), ゼロクロスに合わせる, and then the trim view again.
    const QStringList expected = {
        "preview_trim_end",  "preview_trim_silence", "preview_silence_threshold",
        "preview_fade_in",   "preview_fade_out",     "preview_gain",
        "preview_normalize", "preview_remove_dc",    "preview_snap_zero",
        "preview_trim_view",
    };
    QStringList reached;
    for (qsizetype k = 0; k < expected.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(reached, expected);

    // Space types nothing into a number: it plays, and Shift+Space the other take.
    using zelk::app::Take;
    std::vector<Take> takes;
    QObject::connect(&window, &PreviewWindow::takeRequested,
                     [&takes](Take take) { takes.push_back(take); });
    QDoubleSpinBox* fadeOut = numberField(window, "preview_fade_out");
    focusByClick(fadeOut);
    QTest::keyClick(fadeOut, Qt::Key_Space);
    QTest::keyClick(fadeOut, Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(takes, (std::vector<Take>{Take::Held, Take::Converted}));
    QCOMPARE(fadeOut->value(), 0.0);
    // A check box takes its Space to tick.
    QCheckBox* removeDc = checkField(window, "preview_remove_dc");
    removeDc->setFocus(Qt::TabFocusReason);
    QTest::keyClick(removeDc, Qt::Key_Space);
    QCOMPARE(takes.size(), std::size_t{2});
    QVERIFY(h->slotTable().row(0).source.edits.isRemoveDc);
}

void PreviewEditsTest::aFadeIsNoLongerThanTheKeptSound() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 2 * 24000);
    h.dropFiles({a});
    PreviewWindow& window = previewOf(h, 0);
    QDoubleSpinBox* fadeIn = numberField(window, "preview_fade_in");
    QDoubleSpinBox* fadeOut = numberField(window, "preview_fade_out");
    QCOMPARE(fadeIn->maximum(), 2000.0);
    QCOMPARE(fadeOut->maximum(), 2000.0);
    // Asked for more (a value typed past the top is refused as it is typed), it stops there.
    fadeIn->setValue(5000.0);
    QCOMPARE(h->slotTable().row(0).source.edits.fadeInMs, 2000.0);

    // Trimmed to 0.5–1.2 s: 700 ms kept; the fade kept from before still shows as it is.
    type(numberField(window, "preview_trim_end"), QStringLiteral("1.2"));
    type(numberField(window, "preview_trim_start"), QStringLiteral("0.5"));
    QCOMPARE(fadeOut->maximum(), 700.0);
    QCOMPARE(fadeIn->value(), 2000.0);
    fadeOut->setValue(5000.0);
    QCOMPARE(h->slotTable().row(0).source.edits.fadeOutMs, 700.0);
    // A long sound still stops at the fields' own top.
    const std::string b = h.dir.file("b.wav");
    zelktest::writeSineWav(b, 8 * 24000);
    h.dropFiles({b});
    h.clickRow(1);
    QCOMPARE(fadeIn->maximum(), 5000.0);
}

void PreviewEditsTest::anEmptyPreviewShowsNoValues() {
    WindowHarness h;
    h.window().preview().openPreview();
    PreviewWindow& window = h.window().preview().previewWindow();
    const char* numbers[] = {
        "preview_trim_start",       "preview_trim_end", "preview_fade_in",
        "preview_fade_out",         "preview_gain",     "preview_normalize_target",
        "preview_silence_threshold"};
    for (const char* name : numbers) {
        QDoubleSpinBox* box = numberField(window, name);
        QVERIFY2(!box->isEnabled(), name);
        QVERIFY2(box->text().isEmpty(), qPrintable(box->text()));
    }
    // A slot chosen shows them again, the threshold as it was left.
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 24000);
    h.dropFiles({a});
    h.clickRow(0);
    QCOMPARE(numberField(window, "preview_trim_start")->text(), QStringLiteral("0.000 秒"));
    QCOMPARE(numberField(window, "preview_silence_threshold")->text(),
             QStringLiteral("-60.0 dBFS"));
    QCOMPARE(numberField(window, "preview_gain")->text(), QStringLiteral("0.0 dB"));
}

void PreviewEditsTest::theWindowOpensWhereItWasClosed() {
    WindowHarness h;
    h.window().preview().openPreview();
    PreviewWindow& window = h.window().preview().previewWindow();
    const QRect placed(130, 140, 640, 660);
    window.setGeometry(placed);
    QCOMPARE(window.geometry(), placed);
    window.close();

    PreviewWindow next;
    QCOMPARE(next.geometry(), placed);
    // Nothing kept: the size it is made with.
    QSettings(QStringLiteral("ZelkSampleConv"), QStringLiteral("ZelkSampleConv")).clear();
    PreviewWindow first;
    QCOMPARE(first.size(), QSize(760, 720));
}

ZELK_WINDOW_TEST_MAIN(PreviewEditsTest)
#include "test_preview_edits.moc"
