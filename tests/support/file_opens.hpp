// Counting how often a file is opened, by watching it with inotify: exact, and with no clock.
#pragma once

#include <string>

namespace zelktest {

/// Watches the file at `path` (which must exist) from construction on. inotify merges an
/// event with the one before it when both are the same and not yet read, so reads and closes
/// are watched too: they stand between two openings of a file that is read after each.
class FileOpens {
  public:
    explicit FileOpens(const std::string& path);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    /// The openings since construction or since the last call.
    int sinceLastAsked();

  private:
    int fd_ = -1;
};

/// Whether this process holds `path` open now (its descriptors in /proc/self/fd).
bool isOpenInThisProcess(const std::string& path);

} // namespace zelktest
