#pragma once

// The take's file on the writing thread: its folder is made and its file created there, then
// blocks queued to it are appended in order, and a failure is reported once, after which further
// blocks are dropped. Nothing here touches the disk on the window's thread: a slow or hung
// folder (a network share) holds up only this thread, while the input is read on.

#include "record/take_wav_file.hpp"

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

namespace zelk::record {

class TakeWriter : public QObject {
    Q_OBJECT
  public:
    /// Nothing is touched yet: open() does it, on the writing thread.
    /// `otherFolders`: when the wanted file's folder does not exist and one of these does, the
    /// take goes there under the same name (the first that exists).
    TakeWriter(std::filesystem::path wanted, std::vector<std::filesystem::path> otherFolders,
               const TakeFormat& format)
        : wanted_(std::move(wanted)), otherFolders_(std::move(otherFolders)), format_(format) {}

    /// Chooses the folder and makes it, takes the first free name like the wanted one and
    /// creates the file.
    void open();
    void append(const std::vector<float>& interleaved);
    /// Completes the file (or deletes it when `keep` is false) and reports where it is.
    void close(bool keep);

  signals:
    void opened(const QString& path);
    /// The folder could not be made (`folder` true) or the file not created: no file exists.
    void openFailed(const QString& path, const QString& reason, bool folder);
    void writeFailed(const QString& reason, bool diskFull);
    void closed(const QString& path);

  private:
    std::filesystem::path wanted_;
    std::vector<std::filesystem::path> otherFolders_;
    TakeFormat format_;
    std::unique_ptr<TakeWavFile> file_;
    bool failed_ = false;
};

} // namespace zelk::record
