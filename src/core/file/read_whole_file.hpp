// Reading a small file of the user's whole: a bank, a project.
#pragma once

#include "error.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

/// The bytes of the regular file `path` (never waiting on a named pipe); fewer than its size
/// when it shrank while being read, so that the caller checks what is there. A file larger than
/// `maxBytes` is not read: zelk::Error of `tooLargeKind`, "<path>: <size> bytes is far larger
/// than any <what>; not read". Other failures throw zelk::Error naming the path and the reason.
std::vector<std::uint8_t> readWholeFile(const std::string& path, std::uint64_t maxBytes,
                                        ErrorKind tooLargeKind, const std::string& what);

} // namespace zelk
