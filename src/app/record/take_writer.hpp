#pragma once

// The take's file on the writing thread: blocks queued to it are appended in order, and a
// failure is reported once, after which further blocks are dropped.

#include "record/take_wav_file.hpp"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace zelk::record {

class TakeWriter : public QObject {
    Q_OBJECT
  public:
    explicit TakeWriter(std::unique_ptr<TakeWavFile> file) : file_(std::move(file)) {}

    void append(const std::vector<float>& interleaved);
    /// Completes the file (or deletes it when `keep` is false) and reports where it is.
    void close(bool keep);

  signals:
    void writeFailed(const QString& reason);
    void closed(const QString& path);

  private:
    std::unique_ptr<TakeWavFile> file_;
    bool failed_ = false;
};

} // namespace zelk::record
