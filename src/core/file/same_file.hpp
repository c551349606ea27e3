#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace zelk {

/// What a file is known by to the system, however its path is spelled: another spelling, a
/// symbolic link (followed) or a hard link all give the same identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

/// The identity of the existing file at `path`; nothing when it cannot be looked at (a file
/// that does not exist is no other file).
std::optional<FileIdentity> identityOf(const std::string& path);

} // namespace zelk
