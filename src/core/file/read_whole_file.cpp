/*
 * Loads a regular file into memory: the size comes from the open descriptor, is held against the
 * caller's limit, and only then is a buffer allocated and filled.
 */
#include "file/read_whole_file.hpp"

#include "file/open_regular_file.hpp"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

std::vector<std::uint8_t> readWholeFile(const std::string& path, std::uint64_t maxBytes,
                                        ErrorKind tooLargeKind, const std::string& what) {
    const auto fail = [&path](int errorNumber) {
        throw Error(errorKindOfErrno(errorNumber),
                    path + ": cannot read the file: " + std::strerror(errorNumber));
    };
    const FileDescriptor fd = openRegularFile(path, "cannot read the file");
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        fail(errno);
    }
    // Tested before the allocation, so an oversized file costs no memory; exactly maxBytes passes.
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        throw Error(tooLargeKind, path + ": " + std::to_string(status.st_size) +
                                      " bytes is far larger than any " + what + "; not read");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    // The size taken above bounds the loop: bytes appended to the file since then are left out,
    // and an empty file is not read at all.
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail(errno);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    // Drops the zero-filled tail when the file ended early.
    bytes.resize(done);
    return bytes;
}

} // namespace zelk
