#include "file/atomic_file.hpp"

#include "error.hpp"
#include "file/file_descriptor.hpp"
#include "file/open_regular_file.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zelk {

namespace {

/// A refusal by the system is worded as one; anything else (a full disk, a missing folder, a
/// folder in the way) is the output's failure to be written.
ErrorKind writeFailureKind(int errorNumber) {
    return errorKindOfErrno(errorNumber) == ErrorKind::NoPermission ? ErrorKind::NoPermission
                                                                    : ErrorKind::CannotWrite;
}

[[noreturn]] void fail(const std::string& path, int errorNumber) {
    throw Error(writeFailureKind(errorNumber),
                path + ": cannot write the file: " + std::strerror(errorNumber));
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
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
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
        if (n == 0) {
            return ENOSPC;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

/// Returns 0 or the errno of the first failure; the descriptor is closed either way.
int completeAndClose(FileDescriptor fd, std::span<const std::uint8_t> bytes,
                     Durability durability) {
    int error = writeAll(fd.get(), bytes);
    // mkstemp creates the file readable by its owner alone.
    if (error == 0 && ::fchmod(fd.get(), 0666 & ~currentUmask()) != 0) {
        error = errno;
    }
    if (error == 0 && durability == Durability::Synced && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    if (const int closeError = fd.close(); error == 0) {
        error = closeError;
    }
    return error;
}

void syncFolder(const std::string& folder) {
    // The rename is already done; failing to make it durable is not worth reporting.
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) {
        ::fsync(fd.get());
    }
}

/// renameat2 with flags, in the current folder's terms; -1 with errno on failure.
int renameWithFlags(const std::string& from, const std::string& to, unsigned flags) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

} // namespace

PendingFile::PendingFile(std::string target, std::span<const std::uint8_t> bytes,
                         Durability durability)
    : target_(std::move(target)) {
    // A fixed short name: the target's own name may already be as long as a name can be.
    temp_ = folderOf(target_) + "/.zelksave-XXXXXX";
    FileDescriptor fd(::mkostemp(temp_.data(), O_CLOEXEC));
    if (!fd) {
        state_ = State::Empty;
        fail(target_, errno);
    }
    if (const int error = completeAndClose(std::move(fd), bytes, durability); error != 0) {
        ::unlink(temp_.c_str());
        state_ = State::Empty;
        fail(target_, error);
    }
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)),
      state_(std::exchange(other.state_, State::Empty)) {}

PendingFile::~PendingFile() {
    if (state_ == State::Written || state_ == State::Swapped) {
        ::unlink(temp_.c_str());
    }
}

void PendingFile::commit(Overwrite overwrite, bool keepOld) {
    if (state_ != State::Written) {
        throw Error(ErrorKind::CannotWrite,
                    target_ + ": cannot write the file: it is not ready to be moved");
    }
    if (overwrite == Overwrite::Replace && !keepOld) {
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            fail(target_, errno);
        }
        state_ = State::Moved;
        return;
    }
    // A few rounds, for a target that comes or goes between the two kinds of move.
    for (int round = 0; round < 8; ++round) {
        if (renameWithFlags(temp_, target_, RENAME_NOREPLACE) == 0) {
            state_ = State::Moved;
            return;
        }
        if (errno == EINVAL) {
            // A file system without renameat2's flags: a hard link refuses an existing name
            // just as well, and the temporary name then goes.
            if (overwrite == Overwrite::Refuse || ::access(target_.c_str(), F_OK) != 0) {
                if (::link(temp_.c_str(), target_.c_str()) != 0) {
                    fail(target_, errno);
                }
                ::unlink(temp_.c_str());
                state_ = State::Moved;
                return;
            }
            if (::rename(temp_.c_str(), target_.c_str()) != 0) {
                fail(target_, errno);
            }
            state_ = State::Moved;
            return;
        }
        if (errno != EEXIST) {
            fail(target_, errno);
        }
        if (overwrite == Overwrite::Refuse) {
            throw Error(ErrorKind::CannotWrite, target_ + ": already exists; not replaced");
        }
        if (renameWithFlags(temp_, target_, RENAME_EXCHANGE) == 0) {
            state_ = State::Swapped;
            // Only a file is replaced: a folder (or pipe, …) put there goes back at once.
            struct stat old {};
            if (::lstat(temp_.c_str(), &old) == 0 && !S_ISREG(old.st_mode) &&
                !S_ISLNK(old.st_mode)) {
                undo();
                throw Error(ErrorKind::CannotWrite,
                            target_ + ": not replaced: " + notRegularReason(old.st_mode));
            }
            return;
        }
        if (errno != ENOENT) {
            fail(target_, errno);
        }
    }
    fail(target_, EAGAIN);
}

bool PendingFile::undo() noexcept {
    if (state_ == State::Moved) {
        state_ = State::Empty;
        return ::unlink(target_.c_str()) == 0;
    }
    if (state_ == State::Swapped && renameWithFlags(temp_, target_, RENAME_EXCHANGE) == 0) {
        state_ = State::Written;
        return true;
    }
    return state_ == State::Written || state_ == State::Empty;
}

void saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    PendingFile file(path, bytes, Durability::Synced);
    file.commit(Overwrite::Replace);
    syncFolder(folderOf(path));
}

void saveFilesTogether(const std::vector<FileToSave>& files, Overwrite overwrite,
                       Durability durability) {
    std::vector<PendingFile> pending;
    pending.reserve(files.size());
    for (const FileToSave& file : files) {
        pending.emplace_back(file.path, file.bytes, durability);
    }
    std::size_t moved = 0;
    try {
        for (; moved < pending.size(); ++moved) {
            pending[moved].commit(overwrite, true);
        }
    } catch (...) {
        while (moved > 0) {
            pending[--moved].undo();
        }
        throw;
    }
    if (durability == Durability::Synced && !files.empty()) {
        syncFolder(folderOf(files.front().path));
    }
}

} // namespace zelk
