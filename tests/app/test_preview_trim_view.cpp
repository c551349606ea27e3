// The trim view of the preview window: the handles moved by key, by mouse and by `[`/`]` set
// the slot's trim (and the 開始/終了 fields) as the fields do, a drag is one undo step, the
// handles never cross, zoom and fit, the line of lengths, and a bank's sound. Through the real
// widgets of a real main window.
#include "audio_server.hpp"
#include "bank_fixture.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_window.hpp"
#include "preview/trim_view.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUndoStack>
#include <QWheelEvent>

using zelk::app::PreviewWindow;
using zelk::app::TrimView;
using zelk::shaping::kSoundEnd;
using zelk::shaping::SoundEdits;
using zelktest::WindowHarness;

namespace {

const QColor kWave(0x6f, 0xb3, 0xe0);

/// The preview window on `row`, cutting at the very frames asked for: these tests count frames
/// of the handles' gestures themselves (test_preview_zero_snap moves them onto crossings).
PreviewWindow& previewOf(WindowHarness& h, int row) {
    h.clickRow(row);
    h.window().preview().openPreview();
    PreviewWindow& window = h.window().preview().previewWindow();
    if (auto* snap = window.findChild<QCheckBox*>("preview_snap_zero"); snap && snap->isChecked()) {
        snap->click();
    }
    return window;
}

/// The trim view of `window`, once its sound has been fetched, with the keyboard focus that a
/// click away from the handles gives it.
TrimView* focusedTrimView(PreviewWindow& window) {
    auto* view = window.findChild<TrimView*>("preview_trim_view");
    if (view == nullptr || !QTest::qWaitFor([view] { return view->hasSound(); })) {
        return nullptr;
    }
    QApplication::setActiveWindow(&window);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                      QPoint(view->width() / 3, view->waveArea().center().y()));
    return view->hasFocus() ? view : nullptr;
}

QPoint onWave(const TrimView* view, int x) {
    return {x, view->waveArea().center().y()};
}

double fieldValue(PreviewWindow& window, const char* name) {
    return window.findChild<QDoubleSpinBox*>(name)->value();
}

/// The pointer moved to `at` in `widget` as the window system reports it, so that the widget
/// under it gets its enter, move and leave events.
void hover(QWidget* widget, QPoint at) {
    QTest::mouseMove(widget->window()->windowHandle(), widget->mapTo(widget->window(), at));
}

/// A drag from `from` to `to` in several moves, as a hand makes it.
void drag(TrimView* view, QPoint from, QPoint to) {
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    for (int k = 1; k <= 5; ++k) {
        QTest::mouseMove(view, from + (to - from) * k / 5);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

class PreviewTrimViewTest : public QObject {
    Q_OBJECT

  private slots:
    void keysMoveTheFocusedHandle_data();
    void keysMoveTheFocusedHandle();
    void aDragOfTheEndIsOneUndoStep();
    void bracketsSetTheTrimAtThePointerOrThePlayCursor();
    void theHandlesNeverCross();
    void zoomAndFit();
    void theLengthLineFollowsEditsAndTheList();
    void aBankSoundIsTrimmedByItsHandles();
    void thePlayCursorFollowsTheEditedSound();
};

void PreviewTrimViewTest::keysMoveTheFocusedHandle_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end"); // -1: the sound's end
    QTest::addColumn<double>("startField");
    QTest::addColumn<double>("endField");
    QTest::addColumn<int>("steps");
    QTest::newRow("Right: 10 ms") << "Right" << 240LL << -1LL << 0.01 << 1.0 << 1;
    // Every press is an undo step of its own.
    QTest::newRow("Shift+Right: one frame")
        << "Right, Shift+Right" << 241LL << -1LL << 0.01 << 1.0 << 2;
    QTest::newRow("Tab to the end") << "Tab, Left" << 0LL << 23760LL << 0.0 << 0.99 << 1;
    QTest::newRow("Shift+Tab back to the start")
        << "Tab, Shift+Left, Shift+Tab, Right" << 240LL << 23999LL << 0.01 << 1.0 << 2;
    QTest::newRow("nothing before the start")
        << "Left, Shift+Left" << 0LL << -1LL << 0.0 << 1.0 << 0;
    QTest::newRow("back to the end is a step too")
        << "Tab, Left, Right" << 0LL << -1LL << 0.0 << 1.0 << 2;
}

void PreviewTrimViewTest::keysMoveTheFocusedHandle() {
    QFETCH(QString, keys);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(double, startField);
    QFETCH(double, endField);
    QFETCH(int, steps);
    WindowHarness h;
    h.dropSines({24000});
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);
    QCOMPARE(view->focusedHandle(), TrimView::Handle::Start);
    const int before = h.window().undoStack()->count();

    const QKeySequence sequence = QKeySequence::fromString(keys);
    for (int k = 0; k < sequence.count(); ++k) {
        QTest::keyClick(view, sequence[k].key(), sequence[k].keyboardModifiers());
    }
    SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end < 0 ? kSoundEnd : end;
    QCOMPARE(h->slotTable().row(0).source.edits, edits);
    QCOMPARE(fieldValue(window, "preview_trim_start"), startField);
    QCOMPARE(fieldValue(window, "preview_trim_end"), endField);
    QCOMPARE(view->trimStart(), start);
    QCOMPARE(view->trimEnd(), end < 0 ? 24000 : end);
    QCOMPARE(h.window().undoStack()->count(), before + steps);
}

void PreviewTrimViewTest::aDragOfTheEndIsOneUndoStep() {
    WindowHarness h;
    h.dropSines({24000});
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);
    const int before = h.window().undoStack()->count();

    const int to = view->xOfFrame(12000);
    drag(view, onWave(view, view->width() - 2), onWave(view, to));
    const std::int64_t end = view->frameAtX(to);
    QVERIFY(std::abs(end - 12000) <= 24000 / view->width() + 1);
    QCOMPARE(h->slotTable().row(0).source.edits.trimEnd, end);
    QCOMPARE(view->trimEnd(), end);
    QCOMPARE(view->focusedHandle(), TrimView::Handle::End);
    QCOMPARE(fieldValue(window, "preview_trim_end"), std::round(end / 24.0) / 1000.0);
    QCOMPARE(h.cell(0, 1), QStringLiteral("0.50"));
    QCOMPARE(h.window().undoStack()->count(), before + 1);
    // The part kept is drawn as it is, the part left out dimmed: on the zero line, which a
    // sine crosses in every column.
    const QImage image = view->grab().toImage();
    const int y = view->waveArea().center().y();
    QCOMPARE(image.pixelColor(view->xOfFrame(6000), y), kWave);
    QVERIFY(image.pixelColor(view->xOfFrame(18000), y).blue() < kWave.blue() / 2);

    h.window().undo();
    QCOMPARE(h->message_label->text(), QStringLiteral("トリミングを元に戻しました。"));
    QVERIFY(h->slotTable().row(0).source.edits.isEmpty());
    QCOMPARE(view->trimEnd(), std::int64_t{24000});
    QCOMPARE(fieldValue(window, "preview_trim_end"), 1.0);
    QCOMPARE(h.cell(0, 1), QStringLiteral("1.00"));

    // Two drags are two steps, however alike; a key held down is one.
    drag(view, onWave(view, view->width() - 2), onWave(view, view->xOfFrame(18000)));
    drag(view, onWave(view, view->xOfFrame(18000)), onWave(view, view->xOfFrame(12000)));
    QCOMPARE(h.window().undoStack()->count(), before + 2);
    const auto press = [view](bool held) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), held);
        QApplication::sendEvent(view, &event);
    };
    press(false);
    press(true);
    press(true);
    QCOMPARE(view->trimEnd(), view->frameAtX(view->xOfFrame(12000)) - 3 * 240);
    QCOMPARE(h.window().undoStack()->count(), before + 3);
    h.window().undo();
    QCOMPARE(view->trimEnd(), view->frameAtX(view->xOfFrame(12000)));
}

void PreviewTrimViewTest::bracketsSetTheTrimAtThePointerOrThePlayCursor() {
    WindowHarness h;
    h.dropSines({24000});
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);

    const int x = view->width() / 4;
    hover(view, onWave(view, x));
    QTest::keyClick(view, Qt::Key_BracketRight);
    QCOMPARE(h->slotTable().row(0).source.edits.trimEnd, view->frameAtX(x));
    QCOMPARE(view->trimEnd(), view->frameAtX(x));

    // With the pointer gone from the view, there is nowhere to set it.
    hover(&window, QPoint(2, 2));
    const SoundEdits before = h->slotTable().row(0).source.edits;
    QTest::keyClick(view, Qt::Key_BracketLeft);
    QCOMPARE(h->slotTable().row(0).source.edits, before);

    // While the slot plays, at the play cursor, wherever the pointer is.
    hover(view, onWave(view, x / 2));
    window.setPlayCursor(std::int64_t{3000});
    QTest::keyClick(view, Qt::Key_BracketLeft);
    QCOMPARE(h->slotTable().row(0).source.edits.trimStart, std::int64_t{3000});
    QCOMPARE(fieldValue(window, "preview_trim_start"), 0.125);
}

void PreviewTrimViewTest::theHandlesNeverCross() {
    WindowHarness h;
    h.dropSines({24000});
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);
    hover(view, onWave(view, view->xOfFrame(12000)));
    QTest::keyClick(view, Qt::Key_BracketRight);
    QCOMPARE(view->trimEnd(), view->frameAtX(view->xOfFrame(12000)));
    const std::int64_t end = view->trimEnd();

    // The start dragged past the end stops a frame before it; the key cannot push it on.
    drag(view, onWave(view, 1), onWave(view, view->width() - 1));
    QCOMPARE(view->trimStart(), end - 1);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->trimStart(), end - 1);
    QCOMPARE(h->slotTable().row(0).source.edits.trimStart, end - 1);
    QCOMPARE(h.cell(0, 1), QStringLiteral("0.00"));
    // The fields show the handles even where they keep less than their millisecond apart.
    QCOMPARE(fieldValue(window, "preview_trim_start"), std::round((end - 1) / 24.0) / 1000.0);
    QCOMPARE(fieldValue(window, "preview_trim_end"), std::round(end / 24.0) / 1000.0);

    // The end set before the start stops a frame after it, and may not leave the sound.
    hover(view, onWave(view, 0));
    QTest::keyClick(view, Qt::Key_BracketRight);
    QCOMPARE(view->trimEnd(), end);
    QTest::keyClick(view, Qt::Key_Tab);
    for (int k = 0; k < 120; ++k) {
        QTest::keyClick(view, Qt::Key_Right);
    }
    QCOMPARE(view->trimEnd(), std::int64_t{24000});
    QCOMPARE(h->slotTable().row(0).source.edits.trimEnd, kSoundEnd);
    QCOMPARE(view->trimStart(), end - 1);
}

void PreviewTrimViewTest::zoomAndFit() {
    WindowHarness h;
    h.dropSines({48000});
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);
    auto* bar = view->findChild<QScrollBar*>("preview_trim_scroll");
    QCOMPARE(view->visibleFrames(), std::int64_t{48000});
    QCOMPARE(bar->maximum(), 0);

    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(view->visibleFrames(), std::int64_t{12000});
    QCOMPARE(bar->maximum(), 36000);
    QCOMPARE(bar->pageStep(), 12000);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(view->visibleFrames(), std::int64_t{24000});

    // A plain wheel scrolls by a tenth of what is shown; the bar follows, and moves the view.
    const std::int64_t first = view->firstVisibleFrame();
    const QPoint at = onWave(view, view->width() / 2);
    QWheelEvent down(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &down);
    QCOMPARE(view->firstVisibleFrame(), first + 2400);
    QCOMPARE(bar->value(), static_cast<int>(first + 2400));
    bar->setValue(0);
    QCOMPARE(view->firstVisibleFrame(), std::int64_t{0});

    // Ctrl and the wheel zoom around the pointer: the frame under it stays there.
    const std::int64_t under = view->frameAtX(at.x());
    QWheelEvent zoomIn(at, view->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &zoomIn);
    QCOMPARE(view->visibleFrames(), std::int64_t{12000});
    QVERIFY(std::abs(view->frameAtX(at.x()) - under) <= 1);

    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(view->visibleFrames(), std::int64_t{48000});
    QCOMPARE(view->firstVisibleFrame(), std::int64_t{0});
    QCOMPARE(bar->maximum(), 0);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(view->visibleFrames(), std::int64_t{48000});
}

void PreviewTrimViewTest::theLengthLineFollowsEditsAndTheList() {
    WindowHarness h;
    h.dropSines({24000, 12000});
    PreviewWindow& window = previewOf(h, 0);
    auto* line = window.findChild<QLabel*>("preview_length_label");
    QVERIFY(line != nullptr);
    QVERIFY(!line->toolTip().isEmpty());
    QCOMPARE(line->text(), QStringLiteral("長さ: 1.000秒    残り: 48.500秒 / 50秒"));

    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);
    QCOMPARE(view->accessibleName(), QStringLiteral("トリミング"));
    QVERIFY(!view->toolTip().isEmpty());
    for (int k = 0; k < 5; ++k) {
        QTest::keyClick(view, Qt::Key_Right);
    }
    QCOMPARE(line->text(),
             QStringLiteral("長さ: 0.950秒 (編集で0.050秒短縮)    残り: 48.550秒 / 50秒"));

    // A sound added to the list takes from what is left.
    const std::string c = h.dir.file("c.wav");
    zelktest::writeSineWav(c, 6000);
    h.dropFiles({c});
    QCOMPARE(line->text(),
             QStringLiteral("長さ: 0.950秒 (編集で0.050秒短縮)    残り: 48.300秒 / 50秒"));
    h.clickRow(2);
    QCOMPARE(line->text(), QStringLiteral("長さ: 0.250秒    残り: 48.300秒 / 50秒"));
    h.clickRow(5);
    QCOMPARE(line->text(), QString());
}

void PreviewTrimViewTest::aBankSoundIsTrimmedByItsHandles() {
    WindowHarness h;
    const std::string bank = h.dir.file("old.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(3000, 20)});
    h.dropFiles({bank});
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);
    QCOMPARE(view->frameCount(), std::int64_t{3000});

    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    SoundEdits edits;
    edits.trimStart = 240;
    edits.trimEnd = 2999;
    QCOMPARE(h->slotTable().row(0).source.edits, edits);
    QCOMPARE(fieldValue(window, "preview_trim_start"), 0.01);
    QCOMPARE(h.cell(0, 1), QStringLiteral("0.11"));
}

void PreviewTrimViewTest::thePlayCursorFollowsTheEditedSound() {
    const zelktest::AudioServer server; // private, for this test alone
    QVERIFY2(server.running(), server.failure().c_str());
    WindowHarness h;
    h.dropSines({72000});
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);
    hover(view, onWave(view, view->xOfFrame(24000)));
    QTest::keyClick(view, Qt::Key_BracketLeft);
    const std::int64_t start = view->trimStart();
    QVERIFY(std::abs(start - 24000) < 200);
    QVERIFY(!view->playCursor());

    // The edited sound plays from the trim's start: the cursor starts there and moves on.
    zelk::app::Player& player = h.window().preview().player();
    h.window().preview().playChosen(zelk::app::Take::Held);
    QTRY_VERIFY(player.isPlaying());
    QTRY_VERIFY(view->playCursor().has_value());
    QVERIFY(*view->playCursor() >= start);
    QTRY_VERIFY_WITH_TIMEOUT(*view->playCursor() > start + 2400, 10000);
    QVERIFY(*view->playCursor() <= view->frameCount());

    // `]` takes the cursor, not the pointer, while the slot plays.
    QTest::keyClick(view, Qt::Key_BracketRight);
    QVERIFY(view->trimEnd() > start + 2400);
    QVERIFY(view->trimEnd() < view->frameCount());

    h.window().preview().stop();
    QVERIFY(!view->playCursor());
}

ZELK_WINDOW_TEST_MAIN(PreviewTrimViewTest)
#include "test_preview_trim_view.moc"
