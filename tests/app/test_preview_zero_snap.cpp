// ゼロクロスに合わせる in the preview window: every trim the user makes there (a drag, a key,
// `[`, a typed start, 無音を詰める) lands on the zero crossing a model here predicts, and at the
// exact frame with Shift held or the toggle off; the toggle is kept across runs; the export
// carries the snapped trim; the trim view marks the crossings once single frames show.
#include "audio/sound_loader.hpp"
#include "encoder/bank_build.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_window.hpp"
#include "preview/trim_view.hpp"
#include "shaping/apply_edits.hpp"
#include "shaping/silence_trim.hpp"
#include "shaping/zero_crossing.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

using zelk::SoundSource;
using zelk::app::PreviewWindow;
using zelk::app::TrimView;
using zelk::shaping::kSoundEnd;
using zelk::shaping::SoundEdits;
using zelktest::WindowHarness;

namespace {

using Samples = std::vector<std::int16_t>;

/// 1 s of a 37 Hz sine, a sign change every 324 frames or so, at 8000 from 0.3 s to 0.7 s and at
/// 20 (below −60 dBFS) around it, where the silence trim's bounds fall.
Samples quietLoudQuiet() {
    Samples x(24000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double amp = i >= 7200 && i < 16800 ? 8000.0 : 20.0;
        x[i] = static_cast<std::int16_t>(
            std::lround(amp * std::sin(2.0 * M_PI * 37.0 * static_cast<double>(i) / 24000.0)));
    }
    return x;
}

/// The crossing nearest to `frame` within 240 frames, the earlier of two as near; `frame` when
/// none. Frames 0 and n are crossings, and so is a frame 0 < i < n where x[i] is 0 or where
/// x[i−1] and x[i] have opposite signs.
std::int64_t modelSnap(const Samples& x, std::int64_t frame) {
    const auto n = static_cast<std::int64_t>(x.size());
    std::optional<std::int64_t> best;
    for (std::int64_t i = std::max<std::int64_t>(0, frame - 240);
         i <= std::min<std::int64_t>(n, frame + 240); ++i) {
        const bool isCrossing =
            i == 0 || i == n || x[static_cast<std::size_t>(i)] == 0 ||
            long{x[static_cast<std::size_t>(i - 1)]} * x[static_cast<std::size_t>(i)] < 0;
        if (isCrossing && (!best || std::llabs(i - frame) < std::llabs(*best - frame))) {
            best = i;
        }
    }
    return best.value_or(frame);
}

PreviewWindow& previewOf(WindowHarness& h, int row) {
    h.clickRow(row);
    h.window().preview().openPreview();
    return h.window().preview().previewWindow();
}

/// The trim view once its sound is there, focused by a click away from the handles.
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

/// A drag in several moves with `modifiers` held throughout.
void drag(TrimView* view, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    QTest::mousePress(view, Qt::LeftButton, modifiers, from);
    for (int k = 1; k <= 5; ++k) {
        const QPointF at = from + (to - from) * k / 5;
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         modifiers);
        QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, modifiers, to);
}

void type(QDoubleSpinBox* box, const QString& text) {
    QApplication::setActiveWindow(box->window());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

QCheckBox* snapToggle(PreviewWindow& window) {
    return window.findChild<QCheckBox*>("preview_snap_zero");
}

/// The slot's trim as frames of its 24,000, the end of the sound as 24,000.
zelk::shaping::FrameSpan trimOf(WindowHarness& h) {
    const SoundEdits& e = h->slotTable().row(0).source.edits;
    return {e.trimStart, e.trimEnd == kSoundEnd ? 24000 : e.trimEnd};
}

} // namespace

class PreviewZeroSnapTest : public QObject {
    Q_OBJECT

  private slots:
    void theToggleIsNamedOnAtFirstAndKept();
    void trimsLandOnZeroCrossings_data();
    void trimsLandOnZeroCrossings();
    void theExportCarriesTheSnappedTrim();
    void withDcRemovalTheTrimLandsWhereTheWrittenSoundCrosses();
    void crossingsAreMarkedOnceFramesShow();
};

void PreviewZeroSnapTest::theToggleIsNamedOnAtFirstAndKept() {
    WindowHarness h;
    h.dropSines({24000});
    PreviewWindow& window = previewOf(h, 0);
    QCheckBox* toggle = snapToggle(window);
    QVERIFY(toggle != nullptr);
    QCOMPARE(toggle->text(), QStringLiteral("ゼロクロスに合わせる"));
    QCOMPARE(toggle->accessibleName(), QStringLiteral("ゼロクロスに合わせる"));
    QVERIFY(toggle->toolTip().contains(QStringLiteral("ゼロクロス")));
    QVERIFY(toggle->isChecked());

    toggle->click();
    const QSettings kept(QStringLiteral("ZelkSampleConv"), QStringLiteral("ZelkSampleConv"));
    QCOMPARE(kept.value(QStringLiteral("preview/snapToZeroCrossings")).toBool(), false);
    {
        PreviewWindow next;
        QVERIFY(!snapToggle(next)->isChecked());
    }
    toggle->click();
    PreviewWindow next;
    QVERIFY(snapToggle(next)->isChecked());
}

void PreviewZeroSnapTest::trimsLandOnZeroCrossings_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("mode"); // snapped, shift (held through the gesture), off
    for (const char* gesture : {"drag", "key", "bracket", "field", "silence"}) {
        for (const char* mode : {"snapped", "shift", "off"}) {
            const bool hasShift = QByteArray(gesture) == "drag" || QByteArray(gesture) == "key";
            if (QByteArray(mode) != "shift" || hasShift) {
                QTest::addRow("%s %s", gesture, mode) << gesture << mode;
            }
        }
    }
}

void PreviewZeroSnapTest::trimsLandOnZeroCrossings() {
    QFETCH(QString, gesture);
    QFETCH(QString, mode);
    WindowHarness h;
    const std::string wav = h.dir.file("take.wav");
    zelktest::writeWav16(wav, quietLoudQuiet(), 24000, 1);
    const Samples x = zelk::loadWorkingSound(wav).samples;
    QVERIFY(h.dropFiles({wav}));
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);
    if (mode == "off") {
        snapToggle(window)->click();
    }
    const Qt::KeyboardModifiers modifiers =
        mode == "shift" ? Qt::ShiftModifier : Qt::KeyboardModifiers();

    // The exact trim the gesture asks for; only its start moves, except for the silence trim.
    zelk::shaping::FrameSpan exact{0, 24000};
    if (gesture == "drag") {
        const int to = view->width() / 3 + 1;
        drag(view, onWave(view, 1), onWave(view, to), modifiers);
        exact.start = view->frameAtX(to);
    } else if (gesture == "key") {
        QTest::keyClick(view, Qt::Key_Right, modifiers);
        exact.start = mode == "shift" ? 1 : 240;
    } else if (gesture == "bracket") {
        const int at = view->width() / 4;
        // From elsewhere first: a move to where the pointer already is reports nothing.
        for (const int x : {at + 9, at}) {
            QTest::mouseMove(window.windowHandle(), view->mapTo(&window, onWave(view, x)));
        }
        QTest::keyClick(view, Qt::Key_BracketLeft);
        exact.start = view->frameAtX(at);
    } else if (gesture == "field") {
        type(window.findChild<QDoubleSpinBox*>("preview_trim_start"), QStringLiteral("0.2"));
        exact.start = 4800;
    } else {
        const auto span = zelk::shaping::silenceTrim(zelk::Sound{x}, -60.0);
        QVERIFY(span.has_value());
        exact = *span;
        QTest::mouseClick(window.findChild<QPushButton*>("preview_trim_silence"), Qt::LeftButton);
        QTRY_VERIFY(!h->slotTable().row(0).source.edits.isEmpty());
    }

    zelk::shaping::FrameSpan expected = exact;
    if (mode == "snapped") {
        expected = {modelSnap(x, exact.start),
                    gesture == "silence" ? modelSnap(x, exact.end) : exact.end};
        // The gesture's own frame is no crossing, or this case would show nothing.
        QVERIFY(expected != exact);
    }
    QCOMPARE(trimOf(h).start, expected.start);
    QCOMPARE(trimOf(h).end, expected.end);
    QCOMPARE(view->trimStart(), expected.start);
    QCOMPARE(view->trimEnd(), expected.end);
}

void PreviewZeroSnapTest::theExportCarriesTheSnappedTrim() {
    WindowHarness h;
    const std::string wav = h.dir.file("take.wav");
    zelktest::writeWav16(wav, quietLoudQuiet(), 24000, 1);
    const Samples x = zelk::loadWorkingSound(wav).samples;
    QVERIFY(h.dropFiles({wav}));
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);

    QTest::mouseClick(window.findChild<QPushButton*>("preview_trim_silence"), Qt::LeftButton);
    QTRY_VERIFY(!h->slotTable().row(0).source.edits.isEmpty());
    type(window.findChild<QDoubleSpinBox*>("preview_trim_end"), QStringLiteral("0.61"));

    const auto span = zelk::shaping::silenceTrim(zelk::Sound{x}, -60.0);
    QVERIFY(span.has_value());
    SoundEdits edits;
    edits.trimStart = modelSnap(x, span->start);
    edits.trimEnd = modelSnap(x, 14640);
    QVERIFY(edits.trimEnd != 14640);
    QCOMPARE(h->slotTable().row(0).source.edits, edits);

    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    QVERIFY(h.exportAndWait());
    SoundSource source = SoundSource::wav(wav);
    source.edits = edits;
    std::ostringstream diag;
    const zelk::BankOptions options{h.window().isOutReset(), h.window().isOutPlay(),
                                    h.window().isApplyGain()};
    QVERIFY(zelktest::readBytes(h.dir.file("out.mid")) ==
            zelk::buildBank({source}, options, diag).bytes);
}

void PreviewZeroSnapTest::withDcRemovalTheTrimLandsWhereTheWrittenSoundCrosses() {
    WindowHarness h;
    // The whole sound lifted by 3000: raw, it crosses zero only in its loud part, where the
    // written sound stands 3000 steps away from its zero.
    Samples lifted = quietLoudQuiet();
    for (std::int16_t& s : lifted) {
        s = static_cast<std::int16_t>(s + 3000);
    }
    const std::string wav = h.dir.file("lifted.wav");
    zelktest::writeWav16(wav, lifted, 24000, 1);
    const Samples x = zelk::loadWorkingSound(wav).samples;
    QVERIFY(h.dropFiles({wav}));
    SoundEdits dc;
    dc.isRemoveDc = true;
    QVERIFY(h.window().edit_slot(0, dc, QStringLiteral("DC")));
    PreviewWindow& window = previewOf(h, 0);
    QVERIFY(focusedTrimView(window) != nullptr);

    type(window.findChild<QDoubleSpinBox*>("preview_trim_start"), QStringLiteral("0.4"));

    const int zero = zelk::shaping::writtenZero(x, dc, {9600, 24000});
    const std::int64_t start = trimOf(h).start;
    QVERIFY(start != 9600);
    QVERIFY(start != modelSnap(x, 9600));
    // The written sound starts within one step of the 37 Hz wave of 8000 (about 78) of zero.
    const SoundEdits kept = h->slotTable().row(0).source.edits;
    QVERIFY(kept.isRemoveDc);
    const zelk::Sound written = zelk::shaping::applyEdits(zelk::Sound{x}, kept);
    QVERIFY2(std::abs(written.samples.front()) <= 80,
             qPrintable(QString::number(written.samples.front())));
    QVERIFY(std::abs(x[static_cast<std::size_t>(start)] - zero) <= 80);
}

void PreviewZeroSnapTest::crossingsAreMarkedOnceFramesShow() {
    WindowHarness h;
    const std::string wav = h.dir.file("take.wav");
    zelktest::writeWav16(wav, quietLoudQuiet(), 24000, 1);
    const Samples x = zelk::loadWorkingSound(wav).samples;
    QVERIFY(h.dropFiles({wav}));
    PreviewWindow& window = previewOf(h, 0);
    TrimView* view = focusedTrimView(window);
    QVERIFY(view != nullptr);
    const std::int64_t crossing = modelSnap(x, 12100);
    QVERIFY(crossing != 12100);
    const int y = view->waveArea().center().y() - 3;
    const QColor mark = TrimView::crossingColour();
    QVERIFY(view->grab().toImage().pixelColor(view->xOfFrame(crossing), y) != mark);

    // Ctrl and the wheel, eight times the square root of two at the crossing's column.
    const QPointF at = onWave(view, view->xOfFrame(crossing));
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 16 * 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QVERIFY(view->visibleFrames() * 3 <= view->width());
    const QImage image = view->grab().toImage();
    QCOMPARE(image.pixelColor(view->xOfFrame(crossing), y), mark);
    // A frame that is no crossing, a few frames on, has no mark.
    QVERIFY(modelSnap(x, crossing + 5) == crossing);
    QVERIFY(image.pixelColor(view->xOfFrame(crossing + 5), y) != mark);
}

ZELK_WINDOW_TEST_MAIN(PreviewZeroSnapTest)
#include "test_preview_zero_snap.moc"
