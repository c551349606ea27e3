/*
 * Carries sound from a Qt audio input through a gate to a writer that lives on a second thread.
 * Each arriving block is turned into floats, its peak reported, and the part the gate lets through
 * is posted to the writer. Opening, appending and closing are posted to that thread's one queue,
 * so they run in the order they were asked for. A stop, a cancel, a lost input, a writer's fault
 * and a gate that has ended all pass through end(), which posts the close; the destructor alone
 * closes by itself and waits.
 */
#include "record/take_recorder.hpp"

#include "audio/working_format.hpp"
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

// The most frames of the input whose sound the list counts as at most `listFrames`, as the
// intake converts a take's length: the take always fits the time it was given.
std::uint64_t inputFramesWithin(std::int64_t listFrames, int rate) {
    if (listFrames <= 0 || rate <= 0)
        return 0;
    // A first guess, rounded down: 1000 list frames at 44100 Hz give 1000 * 44100 / 24000 = 1837.
    // The loops below then settle it against convertedFrameCount(), whose rounding may differ by a
    // frame or so.
    std::int64_t frames = listFrames * rate / SAMPLE_RATE;
    while (convertedFrameCount(frames + 1, rate) <= listFrames)
        ++frames;
    while (frames > 0 && convertedFrameCount(frames, rate) > listFrames)
        --frames;
    return static_cast<std::uint64_t>(frames);
}

} // namespace

TakeRecorder::TakeRecorder(QObject* parent) : QObject(parent) {
    qRegisterMetaType<zelk::record::GateEnd>("zelk::record::GateEnd");
    writerThread_.setObjectName("take writer");
    // Made without a parent, because Qt refuses to move an object that has one to another thread.
    writingThreadWork_ = new QObject;
    writingThreadWork_->moveToThread(&writerThread_);
    writerThread_.start();
    connect(&devices_, &QMediaDevices::audioInputsChanged, this,
            &TakeRecorder::checkDeviceStillThere);
    // Only the interval is set here: openInput() starts the timer and closeInput() stops it, so
    // nothing is polled while no input is open.
    deviceCheck_.setInterval(kDeviceCheckMs);
    connect(&deviceCheck_, &QTimer::timeout, this, &TakeRecorder::checkDeviceStillThere);
}

TakeRecorder::~TakeRecorder() {
    if (recording_) {
        recording_ = false;
        closeInput();
        // The window is going: the file is completed before it is, whatever the queue holds.
        QMetaObject::invokeMethod(
            writer_, [writer = writer_] { writer->close(true); }, Qt::BlockingQueuedConnection);
    }
    // Closes an input that was only listened to; after a running take it finds source_ already
    // null and does nothing.
    closeInput();
    if (writer_)
        QMetaObject::invokeMethod(writer_, &QObject::deleteLater);
    writerThread_.quit();
    writerThread_.wait();
    // Deleted from this thread only after wait(), when nothing can be running on it any more.
    delete writingThreadWork_;
}

void TakeRecorder::repairTakesIn(const std::filesystem::path& folder) {
    // The folder is copied into the job, which runs after this call has returned. A later take's
    // open is posted to the same thread and so waits behind it.
    QMetaObject::invokeMethod(writingThreadWork_, [folder] {
        std::error_code absent;
        if (std::filesystem::is_directory(folder, absent))
            record::repairTakesIn(folder);
    });
}

double TakeRecorder::secondsRecorded() const {
    if (!gate_ || format_.sampleRate() <= 0)
        return 0;
    // Time by the input's own clock: 96000 frames at 48000 Hz are 2.0 seconds.
    return static_cast<double>(gate_->framesTaken()) / format_.sampleRate();
}

std::int64_t TakeRecorder::listFramesRecorded() const {
    if (!gate_ || format_.sampleRate() <= 0)
        return 0;
    // The same conversion inputFramesWithin() measures with, so the length shown and the limit set
    // on the gate agree.
    return convertedFrameCount(static_cast<std::int64_t>(gate_->framesTaken()),
                               format_.sampleRate());
}

bool TakeRecorder::openInput(const QAudioDevice& device, QString& error) {
    format_ = device.preferredFormat();
    if (!device.isFormatSupported(format_) || format_.sampleRate() <= 0 ||
        format_.channelCount() <= 0) {
        error = app::texts::translated(app::texts::kRecordFormatUnusable).arg(device.description());
        return false;
    }
    // No parent: an input let go of is deleted by the event loop, never with the recorder
    // (Qt 6.4's PulseAudio input crashes when deleted at once after stop()).
    auto* source = new QAudioSource(device, format_);
    QIODevice* input = source->start();
    if (!input || source->error() != QAudio::NoError) {
        delete source;
        error = app::texts::translated(app::texts::kRecordCannotOpen).arg(device.description());
        return false;
    }
    // Set only once the input runs: elsewhere a non-null source_ means an open input, with input_
    // and deviceId_ belonging to it.
    source_ = source;
    input_ = input;
    deviceId_ = device.id();
    connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state != QAudio::StoppedState || !source_ || source_->error() == QAudio::NoError)
            return;
        if (recording_) {
            emit failed(app::texts::translated(app::texts::kRecordDeviceLost));
            end(true, GateEnd::None);
        }
        // After a take this matters only if listening was asked for, since end() then leaves the
        // input open.
        closeInput();
    });
    connect(input_, &QIODevice::readyRead, this, &TakeRecorder::readInput);
    deviceCheck_.start();
    return true;
}

void TakeRecorder::closeInput() {
    deviceCheck_.stop();
    if (!source_)
        return;
    QAudioSource* source = source_;
    // The members are cleared and the signals cut before stop(), whose change of state would
    // otherwise come back into the handler set in openInput(). That handler may itself be the
    // caller, so the source must also outlive this call.
    source_ = nullptr;
    input_ = nullptr;
    source->disconnect(this);
    source->stop();
    source->deleteLater();
}

void TakeRecorder::listen(const QAudioDevice& device) {
    listen_ = true;
    // During a take only the wish is noted, and end() then keeps the input open.
    if (recording_ || (source_ && deviceId_ == device.id()))
        return;
    closeInput();
    QString unusable; // said when a take is asked of it
    if (!device.isNull())
        openInput(device, unusable);
}

void TakeRecorder::stopListening() {
    listen_ = false;
    if (!recording_)
        closeInput();
}

bool TakeRecorder::start(const TakeRequest& request, QString& error) {
    if (recording_) {
        error = app::texts::translated(app::texts::kRecordBusy);
        return false;
    }
    if (request.device.isNull()) {
        error = app::texts::translated(app::texts::kRecordNoDevice);
        return false;
    }
    if (source_ && deviceId_ == request.device.id()) {
        // What was heard before the take began is not the take's.
        input_->readAll();
    } else {
        closeInput();
        if (!openInput(request.device, error))
            return false;
    }
    // Read only now, because openInput() may just have replaced format_.
    const TakeFormat takeFormat{static_cast<std::uint32_t>(format_.sampleRate()),
                                static_cast<std::uint16_t>(format_.channelCount()),
                                bitsFor(format_.sampleFormat())};

    GateSettings settings;
    settings.rate = takeFormat.rate;
    settings.channels = takeFormat.channels;
    settings.maxFrames = inputFramesWithin(request.freeFrames, format_.sampleRate());
    settings.startThresholdDb = request.startThresholdDb;
    settings.silenceStopSeconds = request.silenceStopSeconds;
    // A start threshold also serves as the silence level: with a start at -30 dB, silence is below
    // -30 even if the request says -40.
    settings.silenceThresholdDb = request.startThresholdDb.value_or(request.silenceThresholdDb);
    gate_ = std::make_unique<TakeGate>(settings);
    file_ = request.file;

    // The previous writer may still have its close waiting. Its deletion is queued behind that, so
    // the earlier file is completed first.
    if (writer_)
        QMetaObject::invokeMethod(writer_, &QObject::deleteLater);
    writer_ = new TakeWriter(request.file, request.otherFolders, takeFormat);
    writer_->moveToThread(&writerThread_);
    connect(writer_, &TakeWriter::opened, this,
            [this](const QString& path) { file_ = path.toStdString(); });
    connect(writer_, &TakeWriter::openFailed, this,
            [this](const QString& path, const QString& reason, bool folder) {
                emit failed(app::texts::translated(folder ? app::texts::kRecordCannotMakeFolder
                                                          : app::texts::kRecordCannotSave)
                                .arg(path, reason));
                // The report comes through this thread's event loop and may arrive after the user
                // has already stopped the take.
                if (recording_)
                    end(false, GateEnd::None);
            });
    connect(writer_, &TakeWriter::writeFailed, this, [this](const QString& reason, bool diskFull) {
        const QString file = QString::fromStdString(file_.string());
        emit failed(diskFull
                        ? app::texts::translated(app::texts::kRecordDiskFull).arg(file)
                        : app::texts::translated(app::texts::kRecordCannotWrite).arg(file, reason));
        if (recording_)
            end(true, GateEnd::None);
    });
    // Posted before any block can be, so the writer sees open before the first append. Its answer
    // cannot arrive until start() has returned to the event loop.
    QMetaObject::invokeMethod(writer_, &TakeWriter::open);
    recording_ = true;
    return true;
}

void TakeRecorder::setFreeFrames(std::int64_t freeFrames) {
    if (!recording_ || !gate_)
        return;
    gate_->setMaxFrames(inputFramesWithin(freeFrames, format_.sampleRate()));
    // Checked at once, not left to the next block, so the take ends even if the input delivers
    // nothing more.
    if (gate_->ended() != GateEnd::None)
        end(true, gate_->ended());
}

void TakeRecorder::checkDeviceStillThere() {
    if (!source_)
        return;
    for (const QAudioDevice& input : QMediaDevices::audioInputs())
        if (input.id() == deviceId_)
            return;
    if (recording_) {
        emit failed(app::texts::translated(app::texts::kRecordDeviceLost));
        end(true, GateEnd::None);
    }
    closeInput();
}

std::vector<float> TakeRecorder::readBlock() {
    const QByteArray bytes = input_ ? input_->readAll() : QByteArray();
    const int frameBytes = format_.bytesPerFrame();
    if (frameBytes <= 0 || bytes.isEmpty())
        return {};
    const int bytesPerSample = format_.bytesPerSample();
    // Rounded down to whole frames, so the loop stays inside the bytes: 10 bytes of 16-bit stereo
    // are 2 frames, 4 samples.
    const qsizetype frames = bytes.size() / frameBytes;
    std::vector<float> block(static_cast<std::size_t>(frames * format_.channelCount()));
    float peak = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = format_.normalizedSampleValue(bytes.constData() + i * bytesPerSample);
        peak = std::max(peak, std::fabs(block[i]));
    }
    emit levelMeasured(peak);
    return block;
}

void TakeRecorder::feedTake(const std::vector<float>& block) {
    if (!recording_ || !gate_ || block.empty())
        return;
    // The gate counts frames while the block counts samples: 960 stereo samples are 480 frames.
    auto taken = gate_->feed(block.data(), block.size() / format_.channelCount());
    // The job holds its own copy of the pointer, since writer_ may belong to a later take by the
    // time it runs.
    if (!taken.empty())
        QMetaObject::invokeMethod(
            writer_, [writer = writer_, taken = std::move(taken)] { writer->append(taken); });
}

void TakeRecorder::readInput() {
    feedTake(readBlock());
    if (recording_ && gate_ && gate_->ended() != GateEnd::None)
        end(true, gate_->ended());
}

void TakeRecorder::stop() {
    if (recording_)
        end(true, GateEnd::None);
}

void TakeRecorder::cancel() {
    if (recording_)
        end(false, GateEnd::None);
}

void TakeRecorder::end(bool keep, GateEnd reason) {
    if (!recording_)
        return;
    // What the input still holds belongs to the take the user heard being recorded.
    if (keep && input_)
        feedTake(readBlock());
    // Cleared only after the last block is fed, because feedTake() ignores blocks once no take is
    // running.
    recording_ = false;
    if (!listen_)
        closeInput();
    if (!writer_)
        return;
    TakeWriter* writer = writer_;
    // Connected before the close is posted, or the writer could report it with nobody listening.
    // Single shot, so this connection emits finished() once, with this take's reason.
    connect(
        writer, &TakeWriter::closed, this,
        [this, reason](const QString& path) { emit finished(path, reason); },
        Qt::SingleShotConnection);
    QMetaObject::invokeMethod(writer, [writer, keep] { writer->close(keep); });
}

} // namespace zelk::record
