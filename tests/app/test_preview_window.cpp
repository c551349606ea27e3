// The preview window and the list's clip marks on the offscreen platform: the waveform drawn
// to an image and checked on a few pixels, the window opened from the list in each of its ways
// and following the choice, and the marks on the slots whose sound clips.
#include "audio/sound_loader.hpp"
#include "bank_fixture.hpp"
#include "loudness/momentary_loudness.hpp"
#include "offscreen_test_main.hpp"
#include "preview/clip_mark_delegate.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_window.hpp"
#include "preview/waveform_view.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QTreeView>
#include <memory>

using zelk::app::PreviewController;
using zelk::app::PreviewWindow;
using zelk::app::WaveformView;
using zelktest::WindowHarness;

namespace {

// With 200 columns, 2,000 samples come to exactly ten a column and 24,000 to 120, which the
// expected pixels below rest on.
constexpr int kWidth = 200;
constexpr int kHeight = 101; // an odd height has a middle row: 50

// Every sample sits at one of the two 16-bit limits, starting high and flipping each `halfPeriod`
// frames: with 30, frames 0–29 are high and 30–59 low. `halfPeriod` divides, so it must not be 0.
std::vector<std::int16_t> square(int frames, int halfPeriod) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        out[static_cast<std::size_t>(i)] = (i / halfPeriod) % 2 == 0 ? INT16_MAX : INT16_MIN;
    }
    return out;
}

// Renders a view that is never shown: `grab` paints it at the size set here, so x and y in the
// image are the view's own columns and rows. With no `clipSource`, an empty one is passed.
QImage drawn(const std::vector<std::int16_t>& samples,
             const std::vector<std::int16_t>& clipSource = {}) {
    WaveformView view;
    view.resize(kWidth, kHeight);
    // Both vectors are copied into one shared pair, so the samples handed to the view lie in
    // storage kept by the owner that is handed over with them.
    auto owner = std::make_shared<std::pair<std::vector<std::int16_t>, std::vector<std::int16_t>>>(
        samples, clipSource);
    view.setSound(owner, owner->first, owner->second);
    return view.grab().toImage();
}

// An exact colour match, so even a faintly blended pixel counts as drawn.
bool isBackground(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == WaveformView::backgroundColour();
}

const QString kClipTip = QStringLiteral(
    "音割れ(クリップ)しているサンプルが%1個あります。\n音量を下げても歪みは残ります。");

} // namespace

// The first three tests draw a `WaveformView` alone; the others each build their own
// `WindowHarness`, so slots and settings changed through one harness object are not reused by the
// next test. `QTRY_` checks stand where the result may come only after the event loop has run.
class PreviewWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void silenceIsAFlatLineAtTheCentre();
    void fullScaleSquareReachesBothEdges();
    void clipMarksSitAtTheClippedColumns();
    void opensFromTheList_data();
    void opensFromTheList();
    void followsTheChoiceAndTheGain();
    void bankSoundSaysItTravelsUnchanged();
    void clippingSlotsAreMarkedInTheList();
    void aFadeAfterALoudGainLeavesTheClipCount();
};

void PreviewWindowTest::silenceIsAFlatLineAtTheCentre() {
    const QImage image = drawn(std::vector<std::int16_t>(24000, 0));
    for (int x = 0; x < kWidth; x += 13) {
        for (int y = 0; y < kHeight; ++y) {
            // Checks both ways at once: row 50 must be drawn, and each other row of the column
            // must be left as background.
            QCOMPARE(isBackground(image, x, y), y != kHeight / 2);
        }
    }
}

void PreviewWindowTest::fullScaleSquareReachesBothEdges() {
    // 120 samples fall to a column and a full period is 40, so each column holds three periods and
    // both extremes, whatever its x.
    const QImage image = drawn(square(24000, 20));
    for (int x = 0; x < kWidth; x += 7) {
        QVERIFY(!isBackground(image, x, 0));
        QVERIFY(!isBackground(image, x, kHeight - 1));
        // Row 25 lies between the top edge and the centre, so a column with only its end points
        // drawn would fail here.
        QVERIFY(!isBackground(image, x, kHeight / 4));
    }
}

void PreviewWindowTest::clipMarksSitAtTheClippedColumns() {
    // 2,000 samples over 200 columns: ten to a column. One sample clips at 1,234 (column 123)
    // and one at 1,999 (the last column); the sound drawn is a quiet version of it.
    std::vector<std::int16_t> clipSource(2000, 0);
    clipSource[1234] = INT16_MAX;
    clipSource[1999] = INT16_MIN;
    const QImage image = drawn(std::vector<std::int16_t>(2000, 0), clipSource);
    for (int x = 0; x < kWidth; ++x) {
        const bool marked = x == 123 || x == kWidth - 1;
        // Row 10 is far from row 50, where the silent sound is drawn, so only a clip mark can
        // colour it. The columns follow from 1234 / 10 = 123 and 1999 / 10 = 199.
        QCOMPARE(image.pixelColor(x, 10) == WaveformView::clipColour(), marked);
        QCOMPARE(isBackground(image, x, 10), !marked);
    }
}

void PreviewWindowTest::opensFromTheList_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Return") << "Return";
    QTest::newRow("double-click") << "double-click";
    QTest::newRow("context menu") << "menu";
}

void PreviewWindowTest::opensFromTheList() {
    QFETCH(QString, how);
    WindowHarness h;
    PreviewController* preview = &h.window().preview();
    const std::string path = h.dir.file("voice.wav");
    zelktest::writeSineWav(path, 12000);
    // The same file fills slots 0 and 1, so opening on slot 1 shows that the chosen row is used
    // and not simply the first.
    h.dropFiles({path, path});
    h.clickRow(1);
    h->tv->setFocus();
    PreviewWindow& window = preview->previewWindow();
    // The window object can be had before it is opened; this makes sure that the gesture below is
    // what shows it.
    QVERIFY(!window.isVisible());
    if (how == "Enter") {
        QTest::keyClick(h->tv, Qt::Key_Enter);
    } else if (how == "Return") {
        QTest::keyClick(h->tv, Qt::Key_Return);
    } else if (how == "double-click") {
        // `visualRect` answers in viewport coordinates, so the clicks go to the viewport and not
        // to the tree view itself.
        const QPoint at = h->tv->visualRect(h->tv->model()->index(1, 2)).center();
        // A double click as the desktop sends it: press, release, then the double-click.
        QTest::mouseClick(h->tv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(h->tv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else {
        // The action is found by its text and triggered directly, without popping up the menu,
        // which would wait for input.
        QAction* item = nullptr;
        for (QAction* action : h->rmenu->actions()) {
            if (action->text() == QStringLiteral("試聴…")) {
                item = action;
            }
        }
        QVERIFY(item != nullptr);
        item->trigger();
    }
    QVERIFY(window.isVisible());
    QCOMPARE(window.slot(), 1);
    const auto* slotLabel = window.findChild<QLabel*>("preview_slot_label");
    QCOMPARE(slotLabel->text(), QStringLiteral("スロット01: ") + QString::fromStdString(path));
    QVERIFY(window.sound() != nullptr);
    QCOMPARE(window.sound()->held.size(), std::size_t{12000});
    // Opening the preview changed nothing in the list.
    QCOMPARE(h.selectedRowCount(), 1);
}

void PreviewWindowTest::followsTheChoiceAndTheGain() {
    WindowHarness h;
    PreviewController* preview = &h.window().preview();
    const std::string quiet = h.dir.file("quiet.wav");
    const std::string loud = h.dir.file("loud.wav");
    zelktest::writeSineWav(quiet, 6000); // a sine at half of full scale: −6.0 dBFS
    zelktest::writeWav16(loud, square(6000, 30), 24000, 1);
    h.dropFiles({quiet, loud});
    h.clickRow(0);
    preview->openPreview();
    PreviewWindow& window = preview->previewWindow();
    const auto* figures = window.findChild<QLabel*>("preview_figures_label");
    // `arg` fills the lowest-numbered marker left, so the order of the calls gives peak, clip
    // count and S/N ratio.
    const auto figuresText = [](const char* peak, int clipped, const char* snr) {
        return QStringLiteral(
                   "ピークレベル: %1 dBFS    クリップ: %2サンプル    圧縮によるS/N比: %3 dB")
            .arg(QString::fromUtf8(peak))
            .arg(clipped)
            .arg(QString::fromUtf8(snr));
    };
    // The gain is on at first and takes 5 dB off: −6.0 becomes −11.0.
    QCOMPARE(figures->text(), figuresText("-11.0", 0, "32.4"));
    // The loudness stands beside them, of the sound before the export's gain.
    const auto* loudness = window.findChild<QLabel*>("preview_loudness_label");
    const QString quietLoudness =
        QStringLiteral("ラウドネス %1 LUFS")
            .arg(QString::number(
                *zelk::loudness::highestMomentaryLoudness(window.sound()->unscaled), 'f', 1));
    // The expected text comes from the same loudness function as the app may use, so this pins its
    // leading digits separately.
    QVERIFY(quietLoudness.startsWith(QStringLiteral("ラウドネス -1")));
    QCOMPARE(loudness->text(), quietLoudness);

    h.clickRow(1);
    QCOMPARE(window.slot(), 1);
    // The peak is 0.0 less 5 dB, yet all 6,000 samples still count as clipped: lowering the level
    // does not undo the flattening.
    QCOMPARE(figures->text(), figuresText("-5.0", 6000, "30.1"));
    h->chkbox_isApplyGain->setChecked(false);
    QTRY_COMPARE(figures->text(), figuresText("0.0", 6000, "83.8"));
    h.clickRow(0);
    QTRY_COMPARE(loudness->text(), quietLoudness);

    // Nothing was dropped on row 5. The open window must follow the choice there too, letting go
    // of the sound and disabling playback.
    h.clickRow(5);
    QCOMPARE(window.slot(), 5);
    QVERIFY(window.sound() == nullptr);
    QCOMPARE(window.findChild<QLabel*>("preview_slot_label")->text(),
             QStringLiteral("スロット05: 音声が登録されていません。"));
    QVERIFY(!window.findChild<QPushButton*>("preview_play_held")->isEnabled());
}

void PreviewWindowTest::bankSoundSaysItTravelsUnchanged() {
    WindowHarness h;
    const std::string bank = h.dir.file("old.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(3000, 20)});
    const std::string wav = h.dir.file("voice.wav");
    zelktest::writeSineWav(wav, 6000);
    h.dropFiles({bank, wav});
    h.clickRow(0);
    PreviewController* preview = &h.window().preview();
    preview->openPreview();
    PreviewWindow& window = preview->previewWindow();
    const auto* figures = window.findChild<QLabel*>("preview_figures_label");
    const auto* road = window.findChild<QLabel*>("preview_gain_label");
    const QString unchanged = QStringLiteral(
        "MIDIファイルから読み込んだ音声です。音量の変更や再圧縮をせず、そのまま登録されます。");
    // Both states are tried because the bank sound's texts must not depend on the gain. The loop
    // ends with the gain off, which the WAV check after it relies on.
    for (const bool gain : {true, false}) {
        h->chkbox_isApplyGain->setChecked(gain);
        QTRY_COMPARE(road->text(), unchanged);
        QVERIFY2(figures->text().endsWith(QStringLiteral("圧縮によるS/N比: 圧縮済み: 同一")),
                 qPrintable(figures->text()));
    }
    // A WAV file beside it still says which gain it takes.
    h.clickRow(1);
    QTRY_COMPARE(road->text(), QStringLiteral("音量を下げていない音声です。"));
    h->chkbox_isApplyGain->setChecked(true);
    QTRY_COMPARE(road->text(), QStringLiteral("音量を5dB下げた音声です。"));
    QVERIFY(figures->text().endsWith(QStringLiteral(" dB")));
}

void PreviewWindowTest::clippingSlotsAreMarkedInTheList() {
    WindowHarness h;
    PreviewController* preview = &h.window().preview();
    const std::string clean = h.dir.file("clean.wav");
    const std::string clipped = h.dir.file("clipped.wav");
    zelktest::writeSineWav(clean, 6000);
    std::vector<std::int16_t> samples(6000, 1000);
    // Frames 100 to 399 alternate between the two limits, giving the 300 clipped samples expected
    // below; the rest stay at 1000.
    for (int i = 100; i < 400; ++i) {
        samples[static_cast<std::size_t>(i)] = i % 2 ? INT16_MAX : INT16_MIN;
    }
    zelktest::writeWav16(clipped, samples, 24000, 1);
    h.dropFiles({clean, clipped});
    QTRY_COMPARE(preview->clippedSamples(1), std::int64_t{300});
    QCOMPARE(preview->clippedSamples(0), std::int64_t{0});
    // The texts stay as they are; only the clipping slot's seconds take the warning colour.
    QCOMPARE(h.cell(1, 1), QStringLiteral("0.25"));

    QTreeView* tv = h->tv;
    // Counts the pixels of the row's seconds cell that have exactly the warning colour; blended
    // text edges do not count, so the test asks only for more than none.
    const auto warningPixels = [&](int row) {
        const QRect cell = tv->visualRect(tv->model()->index(row, 1));
        const QImage image = tv->viewport()->grab(cell).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) == zelk::app::ClipMarkDelegate::warningColour();
            }
        }
        return count;
    };
    QVERIFY(warningPixels(1) > 0);
    QCOMPARE(warningPixels(0), 0);

    // Sends the help event straight to the viewport, so no hover time has to pass. It needs the
    // point both in viewport and in global coordinates.
    const auto askTooltip = [&](int row) {
        const QPoint at = tv->visualRect(tv->model()->index(row, 1)).center();
        QHelpEvent event(QEvent::ToolTip, at, tv->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tv->viewport(), &event);
    };
    // Every sound's tooltip gives its loudness, after the clip count of one that clips.
    const auto loudnessOf = [](const std::vector<std::int16_t>& sound) {
        return QStringLiteral("ラウドネス %1 LUFS")
            .arg(QString::number(*zelk::loudness::highestMomentaryLoudness(sound), 'f', 1));
    };
    askTooltip(1);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), kClipTip.arg(300) + QLatin1Char('\n') + loudnessOf(samples));
    askTooltip(0);
    QTRY_COMPARE(QToolTip::text(), loudnessOf(zelk::loadWorkingSound(clean).samples));
    // An empty slot has no tip, so the one still up from row 0 must go; Qt may hide it with a
    // delay, hence the wait.
    askTooltip(5);
    QTRY_VERIFY(!QToolTip::isVisible());

    // Deleting the clipping slot takes its mark away.
    h.clickRow(1);
    QTest::keyClick(tv, Qt::Key_Delete);
    QTRY_COMPARE(preview->clippedSamples(1), std::int64_t{0});
}

void PreviewWindowTest::aFadeAfterALoudGainLeavesTheClipCount() {
    WindowHarness h;
    PreviewController* preview = &h.window().preview();
    // A square at −30 dBFS (a magnitude of 1036): +40 dB flattens every sample.
    std::vector<std::int16_t> samples(4800);
    // 32768 × 10^(−30/20) is about 1036, and +40 dB multiplies by 100: 103,600 is well past
    // 32,767, so all 4,800 samples clip.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (i / 30) % 2 == 0 ? 1036 : -1036;
    }
    const std::string quiet = h.dir.file("quiet.wav");
    zelktest::writeWav16(quiet, samples, 24000, 1);
    h.dropFiles({quiet});
    zelk::shaping::SoundEdits edits;
    edits.level = zelk::shaping::Level::Gain;
    edits.levelDb = 40.0;
    QVERIFY(h.window().edit_slot(0, edits, QStringLiteral("音量")));
    QTRY_COMPARE(preview->clippedSamples(0), std::int64_t{4800});

    // Faded in over half of it, it stays a flattened square: the list and the window say so.
    edits.fadeInMs = 100.0;
    QVERIFY(h.window().edit_slot(0, edits, QStringLiteral("フェードイン")));
    // The count was already 4,800 before this edit, so waiting for that number would pass at once
    // on the old value; the work has to end first.
    QTRY_VERIFY(!preview->isWorking());
    QCOMPARE(preview->clippedSamples(0), std::int64_t{4800});
    h.clickRow(0);
    preview->openPreview();
    const auto* figures = preview->previewWindow().findChild<QLabel*>("preview_figures_label");
    QTRY_VERIFY(figures->text().contains(QStringLiteral("クリップ: 4800サンプル")));
}

ZELK_WINDOW_TEST_MAIN(PreviewWindowTest)
#include "test_preview_window.moc"
