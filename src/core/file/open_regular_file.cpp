#include "file/open_regular_file.hpp"

#include "error.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace zelk {

std::string notRegularReason(unsigned mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a named pipe (FIFO), not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    return "not a regular file";
}

FileDescriptor openRegularFile(const std::string& path, const std::string& context) {
    const auto fail = [&](ErrorKind kind, const std::string& why) {
        throw Error(kind, path + ": " + context + ": " + why);
    };
    const auto failByErrno = [&](int errorNumber) {
        fail(errorKindOfErrno(errorNumber), std::strerror(errorNumber));
    };
    // stat first, so that a device is refused without being opened at all (opening some
    // devices has effects of its own); the checks on the open descriptor below close the gap
    // in which the name could be swapped for another file.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        failByErrno(errno);
    }
    if (const std::string why = notRegularReason(status.st_mode); !why.empty()) {
        fail(ErrorKind::NotRegularFile, why);
    }
    // O_NONBLOCK: a named pipe put in place after the stat opens at once instead of waiting
    // for a writer; O_NOCTTY: a terminal put there does not become the controlling one.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) {
        failByErrno(errno);
    }
    if (::fstat(fd.get(), &status) != 0) {
        failByErrno(errno);
    }
    if (const std::string why = notRegularReason(status.st_mode); !why.empty()) {
        fail(ErrorKind::NotRegularFile, why);
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        failByErrno(errno);
    }
    return fd;
}

} // namespace zelk
