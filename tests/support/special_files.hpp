// Files that are not regular files, named like the user's files they stand in for: a program
// that opens them carelessly blocks (a named pipe waits for a writer) or reads for ever (a
// device). Used to check that every place that opens a user's file refuses them at once.
#pragma once

#include <string>
#include <vector>

namespace zelktest {

struct SpecialFile {
    const char* kind;   ///< for test names: "fifo", "symlink_to_fifo", …
    std::string path;   ///< where it was made
    const char* reason; ///< what the refusal must say about it
};

/// Makes one of each kind in `folder`, every name ending in `suffix` (".wav", ".mid"): a named
/// pipe, a symbolic link to one, a symbolic link to the character device /dev/zero, a folder
/// and a Unix socket. The socket stays bound until the process ends.
std::vector<SpecialFile> makeSpecialFiles(const std::string& folder, const std::string& suffix);

} // namespace zelktest
