#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace zelk {

/// pread until `count` bytes are in or the file ends, retrying on EINTR: the number of bytes
/// read, or -1 on an error (errno tells which). The file's offset is left alone, so a header
/// can be checked before a decoder takes the same descriptor.
ssize_t readAt(int fd, void* dst, std::size_t count, std::int64_t offset);

/// True when all `count` bytes at `offset` could be read.
inline bool readExactlyAt(int fd, void* dst, std::size_t count, std::int64_t offset) {
    return readAt(fd, dst, count, offset) == static_cast<ssize_t>(count);
}

/// The unsigned 32-bit little-endian number at `p`, as RIFF and Ogg headers store them.
inline std::uint32_t le32(const unsigned char* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

} // namespace zelk
