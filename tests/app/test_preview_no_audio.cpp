// Listening with no audio server at all: the status line says so at once, and the list and the
// export are as they were.
#include "audio_server.hpp"
#include "encoder/sample_conv.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTreeView>

using zelk::app::Take;
using zelktest::WindowHarness;

namespace {

const QString kCannotPlay =
    QStringLiteral("音声を再生できません。音声の出力先(サウンドサーバー)を確認して下さい。");

} // namespace

class PreviewNoAudioTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void playbackFailsPlainlyAndTouchesNothing_data();
    void playbackFailsPlainlyAndTouchesNothing();

  private:
    zelktest::TempDir nowhere_;
};

void PreviewNoAudioTest::initTestCase() {
    // A socket path where no server listens, so that no audio server of the machine answers.
    zelktest::useAudioServerIn(nowhere_.path());
}

void PreviewNoAudioTest::playbackFailsPlainlyAndTouchesNothing_data() {
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Space") << int(Qt::NoModifier);
    QTest::newRow("Shift+Space") << int(Qt::ShiftModifier);
}

void PreviewNoAudioTest::playbackFailsPlainlyAndTouchesNothing() {
    QFETCH(int, modifiers);
    WindowHarness h;
    auto* preview = &h.window().preview();
    const std::vector<std::string> paths = {h.dir.file("a.wav"), h.dir.file("b.wav")};
    zelktest::writeSineWav(paths[0], 24000);
    zelktest::writeSineWav(paths[1], 6000, 44100, 2);
    h.dropFiles(paths);
    h.clickRow(1);
    h->tv->setFocus();
    const auto rowsBefore = h.rows();
    const int selectedBefore = h.selectedRowCount();

    QTest::keyClick(h->tv, Qt::Key_Space, Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE_WITH_TIMEOUT(h->message_label->text(), kCannotPlay, 1000);
    QVERIFY(!preview->player().isPlaying());
    // The same key in the preview window.
    h->message_label->clear();
    preview->openPreview();
    QApplication::setActiveWindow(&preview->previewWindow());
    QTest::keyClick(&preview->previewWindow(), Qt::Key_Space, Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE_WITH_TIMEOUT(h->message_label->text(), kCannotPlay, 1000);
    QCOMPARE(h.rows(), rowsBefore);
    QCOMPARE(h.selectedRowCount(), selectedBefore);

    // The export writes what the encoder writes, as if nothing had happened.
    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    QVERIFY(h.exportAndWait());
    std::ostringstream quiet;
    zelk::SampleConv(quiet).combineSound(paths, h.dir.file("expected.mid"), true, true, true);
    QCOMPARE(zelktest::readBytes(h.dir.file("out.mid")),
             zelktest::readBytes(h.dir.file("expected.mid")));
}

ZELK_WINDOW_TEST_MAIN(PreviewNoAudioTest)
#include "test_preview_no_audio.moc"
