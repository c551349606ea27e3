#include "record/take_recorder.hpp"

#include "record/record_texts.hpp"
#include "record/take_header.hpp"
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

// How soon a take ends after its input went: a few blocks of the input, no more.
constexpr int kDeviceCheckMs = 250;

} // namespace

TakeRecorder::TakeRecorder(QObject* parent) : QObject(parent) {
    qRegisterMetaType<zelk::record::GateEnd>("zelk::record::GateEnd");
    writerThread_.setObjectName("take writer");
    writingThreadWork_ = new QObject;
    writingThreadWork_->moveToThread(&writerThread_);
    writerThread_.start();
    connect(&devices_, &QMediaDevices::audioInputsChanged, this,
            &TakeRecorder::checkDeviceStillThere);
    deviceCheck_.setInterval(kDeviceCheckMs);
    connect(&deviceCheck_, &QTimer::timeout, this, &TakeRecorder::checkDeviceStillThere);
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
    delete writingThreadWork_;
}

void TakeRecorder::repairTakesIn(const std::filesystem::path& folder) {
    QMetaObject::invokeMethod(writingThreadWork_, [folder] {
        std::error_code absent;
        if (std::filesystem::is_directory(folder, absent))
            record::repairTakesIn(folder);
    });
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

    auto* source = new QAudioSource(request.device, format_, this);
    QIODevice* input = source->start();
    if (!input || source->error() != QAudio::NoError) {
        delete source;
        error =
            app::texts::translated(app::texts::kRecordCannotOpen).arg(request.device.description());
        return false;
    }
    source_ = source;
    input_ = input;
    deviceId_ = request.device.id();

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
    writer_ = new TakeWriter(request.file, takeFormat);
    writer_->moveToThread(&writerThread_);
    connect(writer_, &TakeWriter::opened, this,
            [this](const QString& path) { file_ = path.toStdString(); });
    connect(writer_, &TakeWriter::openFailed, this,
            [this](const QString& path, const QString& reason, bool folder) {
                emit failed(app::texts::translated(folder ? app::texts::kRecordCannotMakeFolder
                                                          : app::texts::kRecordCannotSave)
                                .arg(path, reason));
                if (recording())
                    end(false, GateEnd::None);
            });
    connect(writer_, &TakeWriter::writeFailed, this, [this](const QString& reason, bool diskFull) {
        const QString file = QString::fromStdString(file_.string());
        emit failed(diskFull
                        ? app::texts::translated(app::texts::kRecordDiskFull).arg(file)
                        : app::texts::translated(app::texts::kRecordCannotWrite).arg(file, reason));
        if (recording())
            end(true, GateEnd::None);
    });
    QMetaObject::invokeMethod(writer_, &TakeWriter::open);

    connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && source_ && source_->error() != QAudio::NoError) {
            emit failed(app::texts::translated(app::texts::kRecordDeviceLost));
            end(true, GateEnd::None);
        }
    });
    connect(input_, &QIODevice::readyRead, this, &TakeRecorder::readInput);
    deviceCheck_.start();
    return true;
}

void TakeRecorder::checkDeviceStillThere() {
    if (!recording())
        return;
    for (const QAudioDevice& input : QMediaDevices::audioInputs())
        if (input.id() == deviceId_)
            return;
    emit failed(app::texts::translated(app::texts::kRecordDeviceLost));
    end(true, GateEnd::None);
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
    deviceCheck_.stop();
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
