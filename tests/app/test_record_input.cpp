// Recording from a real input: a private PulseAudio server whose null sink's monitor is the
// input, a known sound played into the sink with paplay, and the take read back and compared.
#include "audio/working_format.hpp"
#include "audio_server.hpp"
#include "offscreen_test_main.hpp"
#include "record/take_recorder.hpp"
#include "recorded_sound_match.hpp"
#include "wav_fixture.hpp"

#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <cmath>
#include <memory>
#include <sndfile.h>

using zelk::record::GateEnd;
using zelk::record::TakeRecorder;
using zelk::record::TakeRequest;

namespace {

struct Mono {
    int rate = 0;
    std::vector<double> samples; // the channels' mean
};

Mono readMono(const QString& path) {
    SF_INFO info{};
    Mono mono;
    SNDFILE* file = sf_open(path.toStdString().c_str(), SFM_READ, &info);
    if (!file)
        return mono;
    std::vector<double> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_double(file, all.data(), info.frames);
    sf_close(file);
    mono.rate = info.samplerate;
    for (sf_count_t f = 0; f < info.frames; ++f) {
        double sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += all[static_cast<std::size_t>(f * info.channels + c)];
        mono.samples.push_back(sum / info.channels);
    }
    return mono;
}

/// The sound resampled to `rate` by linear interpolation: enough to compare with a take of a
/// device that runs at another rate than the sink, below 2 kHz.
std::vector<double> atRate(const std::vector<float>& sound, int rate) {
    std::vector<double> out;
    const double step = 24000.0 / rate;
    for (double at = 0; at + 1 < sound.size(); at += step) {
        const auto i = static_cast<std::size_t>(at);
        out.push_back(sound[i] + (sound[i + 1] - sound[i]) * (at - i));
    }
    return out;
}

} // namespace

class RecordInputTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void thresholdTakeMatchesWhatPlayed();
    void stopsWhenTheFreeTimeIsUsed();
    void cancelDeletesTheTake();
    void theTakeFindsItsPlace_data();
    void theTakeFindsItsPlace();
    void noDeviceIsSaid();
    void cleanupTestCase();

  private:
    TakeRequest request(const QString& name) const;
    std::unique_ptr<zelktest::AudioServer> server_;
    zelktest::TempDir dir_;
    QAudioDevice monitor_;
};

void RecordInputTest::initTestCase() {
    server_ = std::make_unique<zelktest::AudioServer>();
    QVERIFY2(server_->running(), server_->failure().c_str());
    // Qt lists no monitor as an input: a source fed by the sink's monitor stands for a
    // microphone that hears what is played.
    QCOMPARE(
        QProcess::execute("pactl", {"load-module", "module-remap-source",
                                    "master=" + QString(zelktest::AudioServer::kSink) + ".monitor",
                                    "source_name=zmic"}),
        0);
    const QByteArray wanted = "zmic";
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QAudioDevice& input : QMediaDevices::audioInputs())
                if (input.id() == wanted)
                    monitor_ = input;
            return !monitor_.isNull();
        }(),
        10000);
    if (monitor_.isNull())
        for (const QAudioDevice& input : QMediaDevices::audioInputs())
            qWarning() << input.id() << input.description();
}

void RecordInputTest::cleanupTestCase() {
    server_.reset();
}

TakeRequest RecordInputTest::request(const QString& name) const {
    TakeRequest request;
    request.device = monitor_;
    request.file = std::filesystem::path(dir_.path()) / (name.toStdString() + ".wav");
    return request;
}

void RecordInputTest::thresholdTakeMatchesWhatPlayed() {
    const auto sound = zelktest::distinctiveSound(6000, 24000);
    const std::string played = dir_.file("played.wav");
    zelktest::writeWav(played, sound, 24000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);

    TakeRecorder recorder;
    QSignalSpy finished(&recorder, &TakeRecorder::finished);
    auto req = request("threshold");
    req.startThresholdDb = -40.0;
    req.silenceStopSeconds = 0.3;
    QString error;
    QVERIFY2(recorder.start(req, error), qPrintable(error));
    QCOMPARE(QProcess::execute("paplay", {QString::fromStdString(played)}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QCOMPARE(finished.at(0).at(1).value<GateEnd>(), GateEnd::Silence);

    const Mono take = readMono(finished.at(0).at(0).toString());
    QVERIFY(take.rate > 0);
    const auto expected = atRate(sound, take.rate);
    const std::size_t onset = static_cast<std::size_t>(6000.0 * take.rate / 24000);
    const std::size_t compared = static_cast<std::size_t>(0.8 * take.rate);
    const zelktest::SoundMatch match =
        zelktest::matchRecording(take.samples, expected, onset, compared);
    QVERIFY(match.found);
    // The take's first loud sample is the sound's onset; at most 10 ms come before it.
    QVERIFY(match.onset <= static_cast<std::size_t>(0.010 * take.rate) + 2);
    QVERIFY2(match.correlation >= 0.99, qPrintable(QString::number(match.correlation)));
    QVERIFY2(std::fabs(match.levelDb) <= 0.5, qPrintable(QString::number(match.levelDb)));
    QCOMPARE(take.samples.size(),
             static_cast<std::size_t>(std::llround(recorder.secondsRecorded() * take.rate)));
}

void RecordInputTest::stopsWhenTheFreeTimeIsUsed() {
    TakeRecorder recorder;
    QSignalSpy finished(&recorder, &TakeRecorder::finished);
    auto req = request("free");
    req.freeFrames = 9600; // 0.4 s of the list's 24 kHz
    QString error;
    QVERIFY2(recorder.start(req, error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QCOMPARE(finished.at(0).at(1).value<GateEnd>(), GateEnd::FreeTimeUsed);
    const Mono take = readMono(finished.at(0).at(0).toString());
    // As long as fits the time given once the list counts it at its own rate, and no longer.
    const auto frames = static_cast<std::int64_t>(take.samples.size());
    QVERIFY(zelk::convertedFrameCount(frames, take.rate) <= 9600);
    QVERIFY(zelk::convertedFrameCount(frames + 1, take.rate) > 9600);
}

void RecordInputTest::cancelDeletesTheTake() {
    TakeRecorder recorder;
    QSignalSpy finished(&recorder, &TakeRecorder::finished);
    const auto req = request("cancelled");
    QString error;
    QVERIFY2(recorder.start(req, error), qPrintable(error));
    QTest::qWait(300);
    recorder.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QVERIFY(finished.at(0).at(0).toString().isEmpty());
    QVERIFY(!std::filesystem::exists(req.file));
}

// Made on the writing thread: the folder that is not there yet, and a free name when a file has
// the one asked for, which is left as it was.
void RecordInputTest::theTakeFindsItsPlace_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("nameTaken");
    QTest::addColumn<QString>("made");
    QTest::newRow("new folders") << "new/folders/take.wav" << false << "new/folders/take.wav";
    QTest::newRow("name taken") << "taken.wav" << true << "taken (2).wav";
}

void RecordInputTest::theTakeFindsItsPlace() {
    QFETCH(QString, asked);
    QFETCH(bool, nameTaken);
    QFETCH(QString, made);
    const std::filesystem::path folder(dir_.path());
    auto req = request("unused");
    req.file = folder / asked.toStdString();
    if (nameTaken)
        zelktest::writeBytes(req.file.string(), {7});
    TakeRecorder recorder;
    QSignalSpy finished(&recorder, &TakeRecorder::finished);
    QString error;
    QVERIFY2(recorder.start(req, error), qPrintable(error));
    QTest::qWait(200);
    recorder.stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QCOMPARE(finished.at(0).at(0).toString().toStdString(), (folder / made.toStdString()).string());
    QCOMPARE(recorder.file(), folder / made.toStdString());
    QVERIFY(readMono(finished.at(0).at(0).toString()).rate > 0);
    if (nameTaken)
        QCOMPARE(zelktest::readBytes(req.file.string()), std::vector<std::uint8_t>{7});
}

void RecordInputTest::noDeviceIsSaid() {
    TakeRecorder recorder;
    auto req = request("none");
    req.device = QAudioDevice();
    QString error;
    QVERIFY(!recorder.start(req, error));
    QCOMPARE(error, QStringLiteral("録音デバイスがありません"));
    QVERIFY(!std::filesystem::exists(req.file));
}

ZELK_WINDOW_TEST_MAIN(RecordInputTest)
#include "test_record_input.moc"
