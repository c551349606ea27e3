// Listening through the real window and a real audio server: a private PulseAudio server with a
// null sink at 24,000 Hz, one channel, 16-bit; its monitor is recorded with parecord and the
// recording must hold the expected samples exactly, wherever the latency put them.
#include "audio_server.hpp"
#include "core/preview/sound_preview.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeView>
#include <cmath>
#include <memory>

using zelk::app::PreviewController;
using zelk::app::Take;
using zelktest::WindowHarness;

namespace {

const QString kCannotPlay =
    QStringLiteral("音声を再生できません。音声の出力先(サウンドサーバー)を確認して下さい。");

/// A sound that no stretch of silence or of another sound can be mistaken for: two sines and a
/// fixed pseudo-random noise, well below full scale.
std::vector<std::int16_t> distinctiveSound(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    std::uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double v = 9000.0 * std::sin(2.0 * M_PI * 440.0 * i / 24000.0) +
                         5000.0 * std::sin(2.0 * M_PI * 3100.0 * i / 24000.0) +
                         static_cast<double>(static_cast<std::int32_t>(noise >> 20) - 2048);
        out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

} // namespace

class PreviewPlaybackTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void keysPlayExactlyWhatIsExpected_data();
    void keysPlayExactlyWhatIsExpected();
    void sameKeyAgainOrEscapeStops();
    void everyStartReachesTheOutput();
    void serverDyingMidPlayIsReported();
    void cleanupTestCase();

  private:
    struct Window {
        WindowHarness h;
        PreviewController* preview = nullptr;
        std::string path;
    };
    std::unique_ptr<Window> windowWithSound(int frames);

    std::unique_ptr<zelktest::AudioServer> server_;
};

void PreviewPlaybackTest::initTestCase() {
    server_ = std::make_unique<zelktest::AudioServer>();
    QVERIFY2(server_->running(), server_->failure().c_str());
}

void PreviewPlaybackTest::cleanupTestCase() {
    server_.reset();
}

std::unique_ptr<PreviewPlaybackTest::Window> PreviewPlaybackTest::windowWithSound(int frames) {
    auto w = std::make_unique<Window>();
    w->preview = &w->h.window().preview();
    w->path = w->h.dir.file("voice.wav");
    zelktest::writeWav16(w->path, distinctiveSound(frames), 24000, 1);
    w->h.dropFiles({w->path});
    w->h.clickRow(0);
    w->h->tv->setFocus();
    return w;
}

void PreviewPlaybackTest::keysPlayExactlyWhatIsExpected_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("take");
    QTest::addColumn<bool>("gain");
    QTest::newRow("Space: what the synthesizer holds")
        << int(Qt::NoModifier) << int(Take::Held) << true;
    QTest::newRow("Shift+Space: converted, lowered")
        << int(Qt::ShiftModifier) << int(Take::Converted) << true;
    QTest::newRow("Shift+Space: converted, gain off")
        << int(Qt::ShiftModifier) << int(Take::Converted) << false;
}

void PreviewPlaybackTest::keysPlayExactlyWhatIsExpected() {
    QFETCH(int, modifiers);
    QFETCH(int, take);
    QFETCH(bool, gain);
    auto w = windowWithSound(12000);
    w->h->chkbox_isApplyGain->setChecked(gain);
    const zelk::preview::SoundPreview expected =
        zelk::preview::previewSource(zelk::SoundSource::wav(w->path), gain);
    const std::vector<std::int16_t>& samples =
        Take(take) == Take::Held ? expected.held : expected.converted;

    zelktest::MonitorRecorder recorder(w->h.dir.file("monitor.raw"));
    QVERIFY(recorder.recording());
    QTest::keyClick(w->h->tv, Qt::Key_Space, Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(w->preview->player().isPlaying(0, Take(take)));
    // The output took the working format, so the server passes the samples on untouched.
    const QAudioFormat format = w->preview->player().format();
    QCOMPARE(format.sampleRate(), 24000);
    QCOMPARE(format.channelCount(), 1);
    QCOMPARE(format.sampleFormat(), QAudioFormat::Int16);
    QTRY_VERIFY_WITH_TIMEOUT(!w->preview->player().isPlaying(), 20000);
    // The recorder gets what the server has played a little later; it loses what it has not
    // yet received when it is stopped.
    QTest::qWait(1500);
    const std::vector<std::int16_t> recorded = recorder.finish();
    QVERIFY2(zelktest::findSamples(recorded, samples) >= 0,
             qPrintable(QStringLiteral("%1 samples expected, not found in %2 recorded")
                            .arg(samples.size())
                            .arg(recorded.size())));
    // The other take differs, and is not what was played.
    const std::vector<std::int16_t>& other =
        Take(take) == Take::Held ? expected.converted : expected.held;
    QVERIFY(zelktest::findSamples(recorded, other) < 0);
    QVERIFY(w->h->message_label->text() != kCannotPlay);
}

void PreviewPlaybackTest::sameKeyAgainOrEscapeStops() {
    auto w = windowWithSound(24000 * 10);
    zelk::app::Player& player = w->preview->player();
    QTest::keyClick(w->h->tv, Qt::Key_Space);
    QVERIFY(player.isPlaying(0, Take::Held));
    QTest::keyClick(w->h->tv, Qt::Key_Space);
    QVERIFY(!player.isPlaying());
    QTest::keyClick(w->h->tv, Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(player.isPlaying(0, Take::Converted));
    // The other key switches to the other take, for comparing A and B.
    QTest::keyClick(w->h->tv, Qt::Key_Space);
    QVERIFY(player.isPlaying(0, Take::Held));
    QTest::keyClick(w->h->tv, Qt::Key_Escape);
    QVERIFY(!player.isPlaying());
    // Starting another slot stops the one playing.
    w->h.dropFiles({w->path});
    QTest::keyClick(w->h->tv, Qt::Key_Space);
    QVERIFY(player.isPlaying(0, Take::Held));
    w->h.clickRow(1);
    QTest::keyClick(w->h->tv, Qt::Key_Space);
    QVERIFY(player.isPlaying(1, Take::Held));
    QTest::keyClick(w->h->tv, Qt::Key_Escape);
    QVERIFY(!player.isPlaying());
}

void PreviewPlaybackTest::everyStartReachesTheOutput() {
    // Many short listens in a row, as a user comparing A and B does: every one must reach the
    // output, not only the first few.
    auto w = windowWithSound(24000 * 10);
    zelk::app::Player& player = w->preview->player();
    for (int run = 0; run < 16; ++run) {
        QSignalSpy taken(&player, &zelk::app::Player::firstBufferTaken);
        QTest::keyClick(w->h->tv, Qt::Key_Space, run % 2 ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(player.isPlaying());
        QTRY_VERIFY2_WITH_TIMEOUT(taken.count() == 1, qPrintable(QString::number(run)), 5000);
        QTest::keyClick(w->h->tv, Qt::Key_Escape);
        QVERIFY(!player.isPlaying());
    }
}

void PreviewPlaybackTest::serverDyingMidPlayIsReported() {
    auto w = windowWithSound(24000 * 10);
    const auto rowsBefore = w->h.rows();
    QTest::keyClick(w->h->tv, Qt::Key_Space);
    QVERIFY(w->preview->player().isPlaying());
    QTest::qWait(300);
    server_->kill();
    QTRY_COMPARE_WITH_TIMEOUT(w->h->message_label->text(), kCannotPlay, 10000);
    QVERIFY(!w->preview->player().isPlaying());
    QCOMPARE(w->h.rows(), rowsBefore);
}

ZELK_WINDOW_TEST_MAIN(PreviewPlaybackTest)
#include "test_preview_playback.moc"
