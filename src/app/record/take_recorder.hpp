#pragma once

// One take from an audio input into a WAV file. The input's blocks are read and gated here, on
// the thread that owns the recorder; the file is written by a thread of its own, so that a slow
// disk never stalls the window. Every failure ends the take with what was already recorded kept
// and says why in a Japanese text.

#include "record/take_gate.hpp"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QString>
#include <QThread>
#include <filesystem>
#include <memory>
#include <optional>

class QAudioSource;
class QIODevice;

namespace zelk::record {

class TakeWriter;

struct TakeRequest {
    QAudioDevice device;
    std::filesystem::path file; ///< created anew, never replacing one
    double freeSeconds = 50.0;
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

    /// Opens the input and the file; on failure nothing is created and `error` says why.
    bool start(const TakeRequest& request, QString& error);
    /// Ends the take and keeps it; finished() follows once the file is complete.
    void stop();
    /// Ends the take and deletes its file.
    void cancel();

    bool recording() const { return source_ != nullptr; }
    bool started() const { return gate_ && gate_->started(); }
    double secondsRecorded() const;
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
    void end(bool keep, GateEnd reason);

    QThread writerThread_;
    TakeWriter* writer_ = nullptr;
    QAudioSource* source_ = nullptr;
    QIODevice* input_ = nullptr;
    QAudioFormat format_;
    std::unique_ptr<TakeGate> gate_;
    std::filesystem::path file_;
};

} // namespace zelk::record
