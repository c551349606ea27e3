/*
 * Reduces a file's status to device and inode, size and modification time in nanoseconds, or to
 * nothing when stat fails.
 */
#include "file/file_stamp.hpp"

#include <sys/stat.h>

namespace zelk {

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so the stamp describes the file linked to.
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return stampOf(info);
}

FileStamp stampOf(const struct stat& status) {
    FileStamp stamp;
    stamp.identity = {status.st_dev, status.st_ino};
    stamp.size = static_cast<std::int64_t>(status.st_size);
    stamp.changedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                      static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return stamp;
}

} // namespace zelk
