#pragma once

#include <utility>

namespace zelk {

/// Owns one open file descriptor and closes it when it goes, so that no early return or
/// exception can leak one. Moves hand the descriptor on; a moved-from object owns nothing.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }

    /// Closes now and returns 0, or the errno of a failed close (which can report a delayed
    /// write error, so a writer must check it). The descriptor is given up either way.
    int close();
    void reset() { (void)close(); }

  private:
    int fd_ = -1;
};

} // namespace zelk
