// Plays one sound of the working format on the default audio output. One sound at a time:
// starting another stops the one playing. Every failure (no audio server, no output device, a
// server that dies mid-play) ends in failed(); nothing waits on the audio system.
#pragma once

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QAudioSink;
class QIODevice;
class QTimer;

namespace zelk::app {

/// The two forms of a slot's sound a user compares: what the synthesizer will hold (A, the
/// decoded 7-bit codes) and the converted sound before the compression (B).
enum class Take { Held, Converted };

class Player : public QObject {
    Q_OBJECT

  public:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    explicit Player(QObject* parent = nullptr);
    /// Stops the output and gives the audio system's event thread time to let go of it.
    ~Player() override;

    /// Plays `samples` (24,000 Hz, one channel, signed 16-bit) from the start, after stopping
    /// whatever plays. `slot` and `take` only say what plays, for isPlaying().
    void play(Samples samples, int slot, Take take);
    void stop();

    bool isPlaying() const { return playing_; }
    bool isPlaying(int slot, Take take) const {
        return isPlaying() && slot_ == slot && take_ == take;
    }
    int slot() const { return slot_; }
    Take take() const { return take_; }
    /// Frames of the sound playing now that the output has played, counted by the clock from
    /// when it took its first block (what the audio system reports runs ahead by what it
    /// buffers); 0 before that and when nothing plays.
    std::int64_t playedFrames() const;
    /// The format the output accepted for the sound playing now (or last played).
    QAudioFormat format() const { return format_; }

  signals:
    void started(int slot, Take take);
    /// The sound ended, or was stopped.
    void stopped();
    /// The sound cannot be played; `reason` is for the diagnostic line.
    void failed(const QString& reason);
    /// The output took its first block of samples from this sound.
    void firstBufferTaken();

  private:
    void onStateChanged();
    void release();
    void discardOutput();
    void fail(const QString& reason);

    QAudioSink* sink_ = nullptr;
    bool playing_ = false;
    bool discarding_ = false;
    QIODevice* stream_ = nullptr; ///< what the sink reads
    QTimer* drainTimer_ = nullptr;
    QAudioFormat format_;
    int slot_ = -1;
    Take take_ = Take::Held;
    QElapsedTimer sinceRelease_;
    QElapsedTimer sinceFirstBuffer_;
    std::int64_t frames_ = 0; ///< of the sound playing now
};

} // namespace zelk::app
