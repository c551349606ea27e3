#pragma once

#include "file/same_file.hpp"

#include <cstdint>
#include <optional>
#include <string>

struct stat;

namespace zelk {

/// What tells a file apart from itself at another time: which file it is, how long it is and
/// when its contents last changed. A file rewritten under the same name, or another file moved
/// into its place, gets another stamp.
struct FileStamp {
    FileIdentity identity;
    std::int64_t size = 0;
    std::int64_t changedNs = 0; ///< last modification, in nanoseconds since the epoch

    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at `path` (links followed); nothing when it cannot be looked at.
std::optional<FileStamp> stampOf(const std::string& path);

/// The stamp of the file `status` describes (from fstat of a file already open).
FileStamp stampOf(const struct stat& status);

} // namespace zelk
