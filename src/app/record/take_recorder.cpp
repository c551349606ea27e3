#include "record/take_recorder.hpp"

#include "record/record_texts.hpp"
#include "record/take_writer.hpp"

#include <QAudioSource>
#include <QMetaObject>
#include <algorithm>
#include <cmath>

namespace zelk::record {
namespace {

// Integers wider than 16 bits and floats keep their detail in 24 bits; the rest fits in 16.
std::uint16_t bitsFor(QAudioFormat::SampleFormat format) {
    return format == QAudioFormat::Int32 || format == QAudioFormat::Float ? 24 : 16;
}

} // namespace

TakeRecorder::TakeRecorder(QObject* parent) : QObject(parent) {
    qRegisterMetaType<zelk::record::GateEnd>("zelk::record::GateEnd");
    writerThread_.setObjectName("take writer");
    writerThread_.start();
}

TakeRecorder::~TakeRecorder() {
    if (recording()) {
        source_->stop();
        delete source_;
        source_ = nullptr;
        // The window is going: the file is completed before it is, whatever the queue holds.
        QMetaObject::invokeMethod(
            writer_, [writer = writer_] { writer->close(true); }, Qt::BlockingQueuedConnection);
    }
    if (writer_)
        QMetaObject::invokeMethod(writer_, &QObject::deleteLater);
    writerThread_.quit();
    writerThread_.wait();
}

double TakeRecorder::secondsRecorded() const {
    if (!gate_ || format_.sampleRate() <= 0)
        return 0;
    return static_cast<double>(gate_->framesTaken()) / format_.sampleRate();
}

bool TakeRecorder::start(const TakeRequest& request, QString& error) {
    if (recording()) {
        error = app::texts::translated(app::texts::kRecordBusy);
        return false;
    }
    if (request.device.isNull()) {
        error = app::texts::translated(app::texts::kRecordNoDevice);
        return false;
    }
    format_ = request.device.preferredFormat();
    if (!request.device.isFormatSupported(format_) || format_.sampleRate() <= 0 ||
        format_.channelCount() <= 0) {
        error = app::texts::translated(app::texts::kRecordFormatUnusable)
                    .arg(request.device.description());
        return false;
    }
    const TakeFormat takeFormat{static_cast<std::uint32_t>(format_.sampleRate()),
                                static_cast<std::uint16_t>(format_.channelCount()),
                                bitsFor(format_.sampleFormat())};
    std::error_code folderFailed;
    std::filesystem::create_directories(request.file.parent_path(), folderFailed);
    std::string fileError;
    auto file = TakeWavFile::create(request.file, takeFormat, fileError);
    if (!file) {
        error = app::texts::translated(app::texts::kRecordCannotSave)
                    .arg(QString::fromStdString(request.file.string()),
                         QString::fromStdString(fileError));
        return false;
    }

    GateSettings settings;
    settings.rate = takeFormat.rate;
    settings.channels = takeFormat.channels;
    settings.maxFrames =
        static_cast<std::uint64_t>(std::max(0.0, request.freeSeconds) * takeFormat.rate);
    settings.startThresholdDb = request.startThresholdDb;
    settings.silenceStopSeconds = request.silenceStopSeconds;
    settings.silenceThresholdDb = request.startThresholdDb.value_or(request.silenceThresholdDb);
    gate_ = std::make_unique<TakeGate>(settings);
    file_ = request.file;

    if (writer_)
        QMetaObject::invokeMethod(writer_, &QObject::deleteLater);
    writer_ = new TakeWriter(std::move(file));
    writer_->moveToThread(&writerThread_);
    connect(writer_, &TakeWriter::writeFailed, this, [this](const QString& reason) {
        emit failed(app::texts::translated(app::texts::kRecordCannotWrite)
                        .arg(QString::fromStdString(file_.string()), reason));
        if (recording())
            end(true, GateEnd::None);
    });

    source_ = new QAudioSource(request.device, format_, this);
    connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && source_ && source_->error() != QAudio::NoError) {
            emit failed(app::texts::translated(app::texts::kRecordDeviceLost));
            end(true, GateEnd::None);
        }
    });
    input_ = source_->start();
    if (!input_ || source_->error() != QAudio::NoError) {
        delete source_;
        source_ = nullptr;
        end(false, GateEnd::None);
        error =
            app::texts::translated(app::texts::kRecordCannotOpen).arg(request.device.description());
        return false;
    }
    connect(input_, &QIODevice::readyRead, this, &TakeRecorder::readInput);
    return true;
}

void TakeRecorder::readInput() {
    if (!input_ || !gate_)
        return;
    const QByteArray bytes = input_->readAll();
    const int frameBytes = format_.bytesPerFrame();
    if (frameBytes <= 0 || bytes.isEmpty())
        return;
    const int bytesPerSample = format_.bytesPerSample();
    const qsizetype frames = bytes.size() / frameBytes;
    std::vector<float> block(static_cast<std::size_t>(frames * format_.channelCount()));
    float peak = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = format_.normalizedSampleValue(bytes.constData() + i * bytesPerSample);
        peak = std::max(peak, std::fabs(block[i]));
    }
    emit levelMeasured(peak);
    auto taken = gate_->feed(block.data(), static_cast<std::size_t>(frames));
    if (!taken.empty())
        QMetaObject::invokeMethod(
            writer_, [writer = writer_, taken = std::move(taken)] { writer->append(taken); });
    if (gate_->ended() != GateEnd::None && recording())
        end(true, gate_->ended());
}

void TakeRecorder::stop() {
    if (recording())
        end(true, GateEnd::None);
}

void TakeRecorder::cancel() {
    if (recording())
        end(false, GateEnd::None);
}

void TakeRecorder::end(bool keep, GateEnd reason) {
    if (source_) {
        QAudioSource* source = source_;
        source_ = nullptr;
        // What the input still holds belongs to the take the user heard being recorded.
        if (keep && input_)
            readInput();
        input_ = nullptr;
        source->disconnect(this);
        source->stop();
        source->deleteLater();
    }
    if (!writer_)
        return;
    TakeWriter* writer = writer_;
    connect(
        writer, &TakeWriter::closed, this,
        [this, reason](const QString& path) { emit finished(path, reason); },
        Qt::SingleShotConnection);
    QMetaObject::invokeMethod(writer, [writer, keep] { writer->close(keep); });
}

} // namespace zelk::record
