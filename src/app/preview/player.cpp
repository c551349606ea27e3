#include "preview/player.hpp"

#include "core/preview/output_resampler.hpp"
#include "error.hpp"
#include "limits.hpp"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace zelk::app {

namespace {

// After the output reports that it has taken everything, the server still holds about 150 ms;
// stopping at once would cut the end off.
constexpr int kDrainMs = 250;
// Tearing the output down while the audio library's event thread still works on it can crash
// the process at exit; this long after the last stop it has let go.
constexpr int kSettleMs = 200;

QAudioFormat workingFormat() {
    QAudioFormat format;
    format.setSampleRate(SAMPLE_RATE);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

/// The samples as one frame after another in `format`, for an output that does not take the
/// working format: resampled in the core, then written in the output's sample format on every
/// channel.
QByteArray pcmFor(const QAudioFormat& format, const std::vector<std::int16_t>& samples) {
    const std::vector<float> mono = preview::resampleForOutput(samples, format.sampleRate());
    const int channels = std::max(1, format.channelCount());
    const int width = format.bytesPerSample();
    QByteArray pcm(static_cast<qsizetype>(mono.size()) * channels * width, Qt::Uninitialized);
    char* out = pcm.data();
    for (const float v : mono) {
        const float c = std::clamp(v, -1.0f, 1.0f);
        for (int ch = 0; ch < channels; ++ch, out += width) {
            switch (format.sampleFormat()) {
            case QAudioFormat::UInt8: {
                const auto s = static_cast<std::uint8_t>(std::lround(c * 127.0f) + 128);
                std::memcpy(out, &s, 1);
                break;
            }
            case QAudioFormat::Int16: {
                const auto s = static_cast<std::int16_t>(std::lround(c * 32767.0f));
                std::memcpy(out, &s, 2);
                break;
            }
            case QAudioFormat::Int32: {
                const auto s = static_cast<std::int32_t>(std::lround(c * 2147483647.0));
                std::memcpy(out, &s, 4);
                break;
            }
            case QAudioFormat::Float:
                std::memcpy(out, &c, 4);
                break;
            default:
                throw Error("the audio output takes no sample format this program can write");
            }
        }
    }
    return pcm;
}

/// The sound as the output reads it; says when the output takes its first block.
class PcmStream : public QBuffer {
  public:
    PcmStream(QByteArray pcm, Player::Samples keepAlive, std::function<void()> onFirstRead,
              QObject* parent)
        : QBuffer(parent), pcm_(std::move(pcm)), keepAlive_(std::move(keepAlive)),
          onFirstRead_(std::move(onFirstRead)) {
        setBuffer(&pcm_);
    }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 got = QBuffer::readData(data, maxSize);
        if (got > 0 && onFirstRead_) {
            std::exchange(onFirstRead_, {})();
        }
        return got;
    }

  private:
    QByteArray pcm_;
    Player::Samples keepAlive_; // the bytes of pcm_ may be these samples, not a copy
    std::function<void()> onFirstRead_;
};

} // namespace

Player::Player(QObject* parent) : QObject(parent) {
    drainTimer_ = new QTimer(this);
    drainTimer_->setSingleShot(true);
    drainTimer_->setInterval(kDrainMs);
    connect(drainTimer_, &QTimer::timeout, this, [this] {
        release();
        emit stopped();
    });
}

Player::~Player() {
    release();
    if (sinceRelease_.isValid() && sinceRelease_.elapsed() < kSettleMs) {
        QThread::msleep(static_cast<unsigned long>(kSettleMs - sinceRelease_.elapsed()));
    }
    discardOutput();
}

void Player::play(Samples samples, int slot, Take take) {
    if (discarding_) {
        return; // an output being deleted runs the event loop; a key pressed then is dropped
    }
    if (isPlaying()) {
        release();
        emit stopped();
    }
    if (!samples) {
        fail(QStringLiteral("nothing to play"));
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        fail(QStringLiteral("no audio output"));
        return;
    }
    QAudioFormat format = workingFormat();
    QByteArray pcm;
    try {
        if (device.isFormatSupported(format)) {
            // The samples themselves, not a copy: the source keeps them alive.
            pcm = QByteArray::fromRawData(reinterpret_cast<const char*>(samples->data()),
                                          static_cast<qsizetype>(samples->size() * 2));
        } else {
            format = device.preferredFormat();
            pcm = pcmFor(format, *samples);
        }
    } catch (const Error& e) {
        fail(QString::fromStdString(e.what()));
        return;
    }
    // A fresh output for every sound: one output restarted many times stopped taking samples
    // after a few sounds.
    discardOutput();
    sink_ = new QAudioSink(device, format);
    format_ = format;
    connect(sink_, &QAudioSink::stateChanged, this, &Player::onStateChanged);
    slot_ = slot;
    take_ = take;
    frames_ = static_cast<std::int64_t>(samples->size());
    sinceFirstBuffer_.invalidate();
    stream_ = new PcmStream(
        std::move(pcm), std::move(samples),
        [this] {
            sinceFirstBuffer_.start();
            emit firstBufferTaken();
        },
        this);
    stream_->open(QIODevice::ReadOnly);
    playing_ = true;
    sink_->start(stream_);
    if (!playing_) {
        return; // it failed while starting, and said so
    }
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        fail(QStringLiteral("the audio output did not start (error %1)").arg(sink_->error()));
        return;
    }
    emit started(slot_, take_);
}

std::int64_t Player::playedFrames() const {
    if (!playing_ || !sinceFirstBuffer_.isValid()) {
        return 0;
    }
    const std::int64_t played = sinceFirstBuffer_.nsecsElapsed() * SAMPLE_RATE / 1'000'000'000;
    return std::min(played, frames_);
}

void Player::stop() {
    if (isPlaying()) {
        release();
        emit stopped();
    }
}

void Player::onStateChanged() {
    if (!playing_ || sink_ == nullptr) {
        return;
    }
    switch (sink_->state()) {
    case QAudio::IdleState:
        if (stream_->atEnd()) {
            drainTimer_->start();
        }
        break;
    case QAudio::StoppedState:
        if (sink_->error() != QAudio::NoError) {
            fail(QStringLiteral("the audio output stopped (error %1)").arg(sink_->error()));
        }
        break;
    default:
        drainTimer_->stop();
        break;
    }
}

void Player::release() {
    drainTimer_->stop();
    if (playing_) {
        playing_ = false;
        sink_->stop();
        sinceRelease_.start();
    }
    if (stream_ != nullptr) {
        std::exchange(stream_, nullptr)->deleteLater();
    }
}

void Player::discardOutput() {
    // Deleted here, never with deleteLater and never inside one of its own signals: deleting a
    // PulseAudio output runs the event loop, which would otherwise delete it a second time.
    if (sink_ != nullptr) {
        const QScopedValueRollback<bool> guard(discarding_, true);
        QAudioSink* sink = std::exchange(sink_, nullptr);
        sink->disconnect(this);
        sink->stop();
        delete sink;
    }
}

void Player::fail(const QString& reason) {
    release(); // the output itself goes with the next sound, outside its own signals
    emit failed(reason);
}

} // namespace zelk::app
