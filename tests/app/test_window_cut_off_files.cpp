// A sound file cut off before the end of its data is refused as damaged, with the frames it
// holds and the frames its header gives, whatever its format; the same file whole is taken.
#include "offscreen_test_main.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QLabel>
#include <sndfile.h>

using zelktest::WindowHarness;

// Each data row writes a whole file, halves a copy of its bytes and drops first the cut copy, then
// the whole file, into the same window.
class CutOffFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void cutOffFileIsRefusedWithBothLengths_data();
    void cutOffFileIsRefusedWithBothLengths();
};

void CutOffFilesTest::cutOffFileIsRefusedWithBothLengths_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("format");
    QTest::newRow("wav") << "wav" << (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    QTest::newRow("aiff") << "aiff" << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
    QTest::newRow("w64") << "w64" << (SF_FORMAT_W64 | SF_FORMAT_PCM_16);
    QTest::newRow("caf") << "caf" << (SF_FORMAT_CAF | SF_FORMAT_PCM_16);
}

void CutOffFilesTest::cutOffFileIsRefusedWithBothLengths() {
    QFETCH(QString, extension);
    QFETCH(int, format);
    WindowHarness h;
    const std::string whole = h.dir.file("whole." + extension.toStdString());
    zelktest::writeWav(whole, zelktest::sine(24000, 24000, 1), 24000, 1, format);
    std::vector<std::uint8_t> bytes = zelktest::readBytes(whole);
    // Only the tail goes, so the header at the front still promises 24000 frames. As 16-bit mono
    // they need 48000 bytes, and half the file holds no more than about half of them.
    bytes.resize(bytes.size() / 2);
    const std::string cut = h.dir.file("cut." + extension.toStdString());
    zelktest::writeBytes(cut, bytes);

    QVERIFY(h.dropFiles({cut}));
    QCOMPARE(h->slotTable().file_total_number(), 0);
    QCOMPARE(h->message_label->text(), zelktest::kUnsupported);
    const QString tip = h->message_label->toolTip();
    // The number of frames held would come next. It varies with the size of each format's header,
    // so the check stops just before it.
    QVERIFY2(
        tip.contains(QStringLiteral("ファイルが途中で切れています（ヘッダーの24000フレームのうち")),
        qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral(": the file ends after ")), qPrintable(tip));

    // The uncut file shows that the format itself is taken, so the refusal came from the cut. A
    // count of 1 also shows that the refused copy left no slot behind.
    QVERIFY(h.dropFiles({whole}));
    QCOMPARE(h->slotTable().file_total_number(), 1);
    QCOMPARE(h->message_label->text(), zelktest::kAdded);
}

ZELK_WINDOW_TEST_MAIN(CutOffFilesTest)
#include "test_window_cut_off_files.moc"
