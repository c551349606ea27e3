/*
 * Reads a byte range with repeated pread calls, asking each time only for the part still to come.
 */
#include "file/read_at.hpp"

#include <cerrno>
#include <unistd.h>

namespace zelk {

ssize_t readAt(int fd, void* dst, std::size_t count, std::int64_t offset) {
    auto* bytes = static_cast<unsigned char*>(dst);
    std::size_t done = 0;
    while (done < count) {
        // After a short read of 10 bytes out of 44, the next call asks for 34 at offset + 10.
        const ssize_t got = ::pread(fd, bytes + done, count - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace zelk
