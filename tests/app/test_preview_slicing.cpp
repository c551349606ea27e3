// 分割 in the preview window: the slot's cuts at its hits, in equal parts or on a beat grid
// follow the dialog's fields and are drawn on the trim view; 分割して登録 replaces the slot by
// its slices in place as one undo step, which undo takes back to the one slot; the export is
// the bank of the same file with the same trims; past 32 slots it is refused where the user
// acted, and the list stays as it was.
#include "bank_fixture.hpp"
#include "encoder/bank_build.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_window.hpp"
#include "preview/slice_dialog.hpp"
#include "preview/slice_marks.hpp"
#include "preview/trim_view.hpp"
#include "slicing/slice_rules.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QUndoStack>
#include <cmath>
#include <sstream>

using zelk::SoundSource;
using zelk::app::PreviewWindow;
using zelk::app::SliceDialog;
using zelk::app::SliceMarks;
using zelk::app::TrimView;
using zelk::shaping::SoundEdits;
using zelktest::WindowHarness;

Q_DECLARE_METATYPE(zelk::shaping::SoundEdits)

namespace {

using Samples = std::vector<std::int16_t>;

/// 1 s of four decaying 200 Hz hits, at 100, 350, 600 and 850 ms, over silence.
Samples fourHits() {
    std::vector<double> mix(24000, 0.0);
    for (const int hit : {2400, 8400, 14400, 20400}) {
        for (int i = 0; hit + i < 24000; ++i) {
            const double t = i / 24000.0;
            mix[static_cast<std::size_t>(hit + i)] +=
                12000.0 * std::sin(2.0 * M_PI * 200.0 * t) * std::exp(-t / 0.03);
        }
    }
    Samples x(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        x[i] = static_cast<std::int16_t>(std::lround(mix[i]));
    }
    return x;
}

/// The preview window on `row`, its sound there, ゼロクロスに合わせる off, and the slicing
/// dialog open.
SliceDialog* openSlicing(WindowHarness& h, int row) {
    h.clickRow(row);
    h.window().preview().openPreview();
    PreviewWindow& window = h.window().preview().previewWindow();
    auto* view = window.findChild<TrimView*>("preview_trim_view");
    if (view == nullptr || !QTest::qWaitFor([view] { return view->hasSound(); })) {
        return nullptr;
    }
    window.findChild<QCheckBox*>("preview_snap_zero")->setChecked(false);
    QTest::mouseClick(window.findChild<QPushButton*>("preview_slice"), Qt::LeftButton);
    auto* dialog = window.findChild<SliceDialog*>("slice_dialog");
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

} // namespace

class PreviewSlicingTest : public QObject {
    Q_OBJECT

  private slots:
    void slicingAtTheHitsIsOneStepThatUndoTakesBack();
    void theMethodsFollowTheirFields();
    void slicesPastThirtyTwoSlotsAreRefusedInTheDialog();
    void cutsMovedAddedAndRemovedByHandKeepTheSlicesTiling();
    void aBankSoundIsSlicedByItsCodes();
};

void PreviewSlicingTest::slicingAtTheHitsIsOneStepThatUndoTakesBack() {
    WindowHarness h;
    const std::string loop = h.dir.file("loop.wav");
    zelktest::writeWav16(loop, fourHits(), 24000, 1);
    QVERIFY(h.dropFiles({loop}));
    // A slot after the loop, which has to move down.
    const std::vector<std::string> after = h.dropSines({4800});
    // A level of its own, which every slice keeps.
    SoundEdits own;
    own.level = zelk::shaping::Level::Gain;
    own.levelDb = -3.0;
    QVERIFY(openSlicing(h, 0) != nullptr);
    PreviewWindow& window = h.window().preview().previewWindow();
    emit window.editsRequested(0, own, QStringLiteral("音量"));
    QTRY_COMPARE(h->slotTable().row(0).source.edits, own);
    SliceDialog* dialog = window.findChild<SliceDialog*>("slice_dialog");

    // At the hits, by default: four slices, each 5 ms before its hit, the silence before the
    // first left out.
    const std::vector<std::int64_t> expected{2280, 8280, 14280, 20280, 24000};
    QTRY_COMPARE(dialog->boundaries(), expected);
    QCOMPARE(dialog->findChild<QLabel*>("slice_counts")->text(),
             QStringLiteral("スライス: 4個    登録後の空きスロット: 27"));
    auto* marks = window.findChild<SliceMarks*>("preview_slice_marks");
    QVERIFY(marks->isVisible());
    QCOMPARE(marks->boundaries(), expected);

    QUndoStack* stack = h.window().undoStack();
    const int steps = stack->count();
    const zelk::SlotTable before = h->slotTable();
    QTest::mouseClick(dialog->findChild<QPushButton*>("slice_register"), Qt::LeftButton);
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(h->message_label->text(), QStringLiteral("音声を4個のスロットに分割しました。"));
    QCOMPARE(h->slotTable().file_total_number(), 5);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!marks->isVisible());
    std::vector<SoundSource> slices;
    for (int k = 0; k < 4; ++k) {
        SoundSource source = SoundSource::wav(loop);
        source.edits = own;
        source.edits.trimStart = expected[static_cast<std::size_t>(k)];
        source.edits.trimEnd = expected[static_cast<std::size_t>(k) + 1];
        QCOMPARE(h->slotTable().row(k).source.file, loop);
        QCOMPARE(h->slotTable().row(k).source.edits, source.edits);
        QCOMPARE(h->slotTable().file_sizes()[static_cast<std::size_t>(k)],
                 source.edits.trimEnd - source.edits.trimStart);
        slices.push_back(source);
    }
    QCOMPARE(h->slotTable().row(4).source.file, after.front());

    // One undo: the one slot again, as it was, and the slot after it back in its place.
    h.window().undo();
    QCOMPARE(h->slotTable().file_total_number(), 2);
    QCOMPARE(h->slotTable().row(0).source.edits, own);
    QCOMPARE(h->slotTable().row(1).source.file, after.front());
    QCOMPARE(h->slotTable().file_sizes(), before.file_sizes());

    // Redone and exported: the bank of the same file with the same trims.
    h.window().redo();
    QCOMPARE(h->slotTable().file_total_number(), 5);
    slices.push_back(SoundSource::wav(after.front()));
    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    QVERIFY(h.exportAndWait());
    std::ostringstream diag;
    const zelk::BankOptions options{h.window().isOutReset(), h.window().isOutPlay(),
                                    h.window().isApplyGain()};
    QVERIFY(zelktest::readBytes(h.dir.file("out.mid")) ==
            zelk::buildBank(slices, options, diag).bytes);
}

void PreviewSlicingTest::theMethodsFollowTheirFields() {
    WindowHarness h;
    const std::string loop = h.dir.file("loop.wav");
    zelktest::writeWav16(loop, fourHits(), 24000, 1);
    QVERIFY(h.dropFiles({loop}));
    SliceDialog* dialog = openSlicing(h, 0);
    QVERIFY(dialog != nullptr);
    auto* method = dialog->findChild<QComboBox*>("slice_method");
    method->setCurrentIndex(1);
    dialog->findChild<QSpinBox*>("slice_count")->setValue(3);
    QCOMPARE(dialog->boundaries(), (std::vector<std::int64_t>{0, 8000, 16000, 24000}));
    method->setCurrentIndex(2);
    dialog->findChild<QDoubleSpinBox*>("slice_bpm")->setValue(150.0);
    dialog->findChild<QComboBox*>("slice_note")->setCurrentIndex(1); // eighths: 4,800 frames
    QCOMPARE(dialog->boundaries(), (std::vector<std::int64_t>{0, 4800, 9600, 14400, 19200, 24000}));
    // A click into the third slice chooses it; Space plays it on its own, N the next.
    PreviewWindow& window = h.window().preview().previewWindow();
    auto* view = window.findChild<TrimView*>("preview_trim_view");
    QSignalSpy played(&window, &PreviewWindow::slicePlayRequested);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                      QPoint(view->xOfFrame(12000), view->waveArea().center().y()));
    QCOMPARE(window.findChild<SliceMarks*>("preview_slice_marks")->chosen(),
             std::optional<std::size_t>(2));
    QApplication::setActiveWindow(dialog);
    QTest::keyClick(dialog, Qt::Key_Space);
    QTest::keyClick(dialog, Qt::Key_N);
    QCOMPARE(played.size(), 2);
    QCOMPARE(played.at(0).at(1).value<SoundEdits>().trimStart, std::int64_t{9600});
    QCOMPARE(played.at(1).at(1).value<SoundEdits>().trimStart, std::int64_t{14400});
    QCOMPARE(played.at(1).at(1).value<SoundEdits>().trimEnd, std::int64_t{19200});

    // The de-click fade, when ticked, is the only fade a slice takes.
    dialog->findChild<QCheckBox*>("slice_declick")->setChecked(true);
    for (const SoundEdits& edits : dialog->sliceEdits()) {
        QCOMPARE(edits.fadeInMs, zelk::app::kSliceDeclickMs);
        QCOMPARE(edits.fadeOutMs, zelk::app::kSliceDeclickMs);
    }
}

void PreviewSlicingTest::slicesPastThirtyTwoSlotsAreRefusedInTheDialog() {
    WindowHarness h;
    const std::string loop = h.dir.file("loop.wav");
    zelktest::writeWav16(loop, fourHits(), 24000, 1);
    QVERIFY(h.dropFiles({loop}));
    h.dropSines(std::vector<int>(29, 2400));
    QCOMPARE(h->slotTable().file_total_number(), 30);
    SliceDialog* dialog = openSlicing(h, 0);
    QVERIFY(dialog != nullptr);
    QTRY_COMPARE(dialog->boundaries().size(), std::size_t{5});
    const zelk::SlotTable before = h->slotTable();
    const int steps = h.window().undoStack()->count();
    QTest::mouseClick(dialog->findChild<QPushButton*>("slice_register"), Qt::LeftButton);
    auto* refusal = dialog->findChild<QLabel*>("slice_refusal");
    QVERIFY(refusal->isVisibleTo(dialog));
    QVERIFY(refusal->text().startsWith(QStringLiteral("スロットが32個を超えるため")));
    QCOMPARE(h.window().undoStack()->count(), steps);
    QCOMPARE(h->slotTable().file_total_number(), 30);
    QCOMPARE(h->slotTable().row(0).source.edits, before.row(0).source.edits);
}

void PreviewSlicingTest::cutsMovedAddedAndRemovedByHandKeepTheSlicesTiling() {
    WindowHarness h;
    const std::string loop = h.dir.file("loop.wav");
    zelktest::writeWav16(loop, fourHits(), 24000, 1);
    QVERIFY(h.dropFiles({loop}));
    SliceDialog* dialog = openSlicing(h, 0);
    QVERIFY(dialog != nullptr);
    dialog->findChild<QComboBox*>("slice_method")->setCurrentIndex(1);
    dialog->findChild<QSpinBox*>("slice_count")->setValue(3);
    PreviewWindow& window = h.window().preview().previewWindow();
    auto* view = window.findChild<TrimView*>("preview_trim_view");
    const int y = view->waveArea().center().y();

    // The first cut dragged far past the second: it stops a frame short of it.
    const QPoint from(view->xOfFrame(8000), y);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(view->xOfFrame(20000), y),
                     view->mapToGlobal(QPointF(view->xOfFrame(20000), y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->xOfFrame(20000), y));
    QCOMPARE(dialog->boundaries(), (std::vector<std::int64_t>{0, 15999, 16000, 24000}));
    // The trim stayed as it was: the press belonged to the cut.
    QCOMPARE(h->slotTable().row(0).source.edits, SoundEdits{});

    // A double-click on it removes it; one between two cuts adds one there.
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->xOfFrame(15999), y));
    QCOMPARE(dialog->boundaries().size(), std::size_t{3});
    const std::int64_t added = view->frameAtX(view->xOfFrame(6000));
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->xOfFrame(6000), y));
    QCOMPARE(dialog->boundaries(), (std::vector<std::int64_t>{0, added, 16000, 24000}));
    QCOMPARE(dialog->findChild<QLabel*>("slice_counts")->text(),
             QStringLiteral("スライス: 3個    登録後の空きスロット: 29"));

    // Registered, the slots tile the sound as the cuts stood.
    QTest::mouseClick(dialog->findChild<QPushButton*>("slice_register"), Qt::LeftButton);
    QCOMPARE(h->slotTable().file_total_number(), 3);
    std::int64_t next = 0;
    for (int k = 0; k < 3; ++k) {
        const SoundEdits& edits = h->slotTable().row(k).source.edits;
        QCOMPARE(edits.trimStart, next);
        next = edits.trimEnd;
    }
    QCOMPARE(next, std::int64_t{24000});
}

void PreviewSlicingTest::aBankSoundIsSlicedByItsCodes() {
    WindowHarness h;
    const std::string bank = h.dir.file("old.mid");
    const std::vector<std::uint8_t> codes = zelktest::codeRun(6000);
    zelktest::writeBank(bank, {codes});
    QVERIFY(h.dropFiles({bank}));
    SliceDialog* dialog = openSlicing(h, 0);
    QVERIFY(dialog != nullptr);
    dialog->findChild<QComboBox*>("slice_method")->setCurrentIndex(1);
    dialog->findChild<QSpinBox*>("slice_count")->setValue(3);
    // Its codes are cut, never compressed again: no fade is offered.
    QVERIFY(!dialog->findChild<QCheckBox*>("slice_declick")->isEnabled());
    QTest::mouseClick(dialog->findChild<QPushButton*>("slice_register"), Qt::LeftButton);
    QCOMPARE(h->slotTable().file_total_number(), 3);

    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    QVERIFY(h.exportAndWait());
    std::vector<std::vector<std::uint8_t>> thirds;
    for (std::size_t k = 0; k < 3; ++k) {
        thirds.emplace_back(codes.begin() + static_cast<std::ptrdiff_t>(2000 * k),
                            codes.begin() + static_cast<std::ptrdiff_t>(2000 * (k + 1)));
    }
    QVERIFY(zelktest::readBytes(h.dir.file("out.mid")) ==
            zelktest::bankBytes(thirds, h.window().isOutReset(), h.window().isOutPlay()));
}

ZELK_WINDOW_TEST_MAIN(PreviewSlicingTest)
#include "test_preview_slicing.moc"
