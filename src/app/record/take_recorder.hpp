#pragma once

// One take from an audio input into a WAV file. The input's blocks are read and gated here, on
// the thread that owns the recorder; everything that touches the disk (the folder made, a free
// name found, old takes repaired, the file created and written) is done by a thread of its own,
// so that a slow or hung disk never stalls the window. Every failure ends the take with what was
// already recorded kept and says why in a Japanese text. Between takes the input can be listened
// to, its level measured and nothing written, so that levels are set before a take.

#include "limits.hpp"
#include "record/take_gate.hpp"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QMediaDevices>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QAudioSource;
class QIODevice;

namespace zelk::record {

class TakeWriter;

struct TakeRequest {
    QAudioDevice device;
    /// Where the take goes. Its folder is made, and a file already there is never replaced: the
    /// take gets the first free name like it (" (2)", " (3)"...). Both on the writing thread.
    std::filesystem::path file;
    /// Folders that take the take under the same name when `file`'s does not exist and one of
    /// these does (an existing take folder named in another language).
    std::vector<std::filesystem::path> otherFolders;
    /// The time the list has free, in its own frames (24 kHz): the take ends when its sound,
    /// as the list will count it, fills it.
    std::int64_t freeFrames = FRAME_NUM_MAX;
    std::optional<double> startThresholdDb;
    std::optional<double> silenceStopSeconds;
    double silenceThresholdDb = -40.0;
};

class TakeRecorder : public QObject {
    Q_OBJECT
  public:
    explicit TakeRecorder(QObject* parent = nullptr);
    /// Ends a running take as stop() does: the file is never left with a wrong header.
    ~TakeRecorder() override;

    /// Opens the input; on failure nothing is created and `error` says why. The file is made
    /// on the writing thread: if that fails, failed() says why, and finished() follows with
    /// no file left behind.
    bool start(const TakeRequest& request, QString& error);
    /// Makes exact, on the writing thread, the takes a window that died mid-recording left in
    /// `folder`; a take started afterwards is only created once that is done.
    void repairTakesIn(const std::filesystem::path& folder);
    /// Measures the input's level between takes (levelMeasured()), writing nothing; a take
    /// started on the same input goes on from it. An input that goes is let go of quietly.
    void listen(const QAudioDevice& device);
    /// Lets the input go when no take is being recorded, and after the take otherwise.
    void stopListening();
    /// The list's free time changed while recording (see TakeRequest::freeFrames): a take that
    /// is already as long ends now.
    void setFreeFrames(std::int64_t freeFrames);
    /// Ends the take and keeps it; finished() follows once the file is complete.
    void stop();
    /// Ends the take and deletes its file.
    void cancel();

    bool recording() const { return recording_; }
    bool listening() const { return source_ != nullptr && !recording_; }
    bool started() const { return gate_ && gate_->started(); }
    double secondsRecorded() const;
    /// What the take recorded so far will count in the list, in its frames (24 kHz).
    std::int64_t listFramesRecorded() const;
    /// The take's file once the writing thread has created it, else the one asked for.
    const std::filesystem::path& file() const { return file_; }

  signals:
    /// The loudest sample of the last block, 1.0 being full scale.
    void levelMeasured(float peak);
    /// The take is complete on disk; `path` holds it (empty if it was cancelled).
    void finished(const QString& path, zelk::record::GateEnd reason);
    /// The take ended because of a fault; what was recorded is kept and finished() follows.
    void failed(const QString& reason);

  private:
    void readInput();
    /// What the input holds now, as floats; its level is measured on the way.
    std::vector<float> readBlock();
    /// The part of a block the gate lets into the take goes to the writing thread.
    void feedTake(const std::vector<float>& block);
    /// Ends the take, keeping what was recorded, when its input is no longer listed: Qt 6.4's
    /// PulseAudio input reports no error when its source goes (the stream is moved or just
    /// stops), and says nothing when its list of inputs changes; hence also a timer.
    void checkDeviceStillThere();
    void end(bool keep, GateEnd reason);
    /// Opens `device` for reading; on failure nothing is open and `error` says why.
    bool openInput(const QAudioDevice& device, QString& error);
    void closeInput();

    QThread writerThread_;
    /// Lives on the writing thread, for work queued there that belongs to no one take.
    QObject* writingThreadWork_ = nullptr;
    QMediaDevices devices_;
    QTimer deviceCheck_;
    QByteArray deviceId_;
    TakeWriter* writer_ = nullptr;
    QAudioSource* source_ = nullptr;
    QIODevice* input_ = nullptr;
    QAudioFormat format_;
    bool recording_ = false;
    bool listen_ = false;
    std::unique_ptr<TakeGate> gate_;
    std::filesystem::path file_;
};

} // namespace zelk::record
