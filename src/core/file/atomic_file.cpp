#include "file/atomic_file.hpp"

#include "error.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

namespace {

[[noreturn]] void fail(const std::string& path, int errorNumber) {
    throw Error(path + ": cannot write the file: " + std::strerror(errorNumber));
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// umask() can only be read by setting it; /proc tells it without that brief window in which
// another thread would create files with the wrong mask.
mode_t currentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) {
            return static_cast<mode_t>(mask);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. While the data
// is written the signal is blocked, so the write fails with EFBIG instead, and a signal raised
// that way is taken off the pending set before the old mask comes back.
class FileSizeSignalBlock {
  public:
    FileSizeSignalBlock() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGXFSZ);
        sigset_t pending;
        alreadyPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
        pthread_sigmask(SIG_BLOCK, &set_, &old_);
    }
    ~FileSizeSignalBlock() {
        if (!alreadyPending_) {
            const timespec noWait{0, 0};
            while (sigtimedwait(&set_, nullptr, &noWait) == SIGXFSZ) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
    FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

  private:
    sigset_t set_;
    sigset_t old_;
    bool alreadyPending_ = false;
};

/// Returns 0 or the errno of the first failure.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
    const FileSizeSignalBlock block;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

/// Returns 0 or the errno of the first failure; the descriptor is closed either way.
int completeAndClose(int fd, std::span<const std::uint8_t> bytes) {
    int error = writeAll(fd, bytes);
    // mkstemp creates the file readable by its owner alone.
    if (error == 0 && ::fchmod(fd, 0666 & ~currentUmask()) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

void syncFolder(const std::string& folder) {
    // The rename is already done; failing to make it durable is not worth reporting.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string folder = folderOf(path);
    // A fixed short name: the target's own name may already be as long as a name can be.
    std::string temp = folder + "/.zelksave-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(path, errno);
    }
    int error = completeAndClose(fd, bytes);
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        fail(path, error);
    }
    syncFolder(folder);
}

} // namespace zelk
