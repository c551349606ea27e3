/*
 * Looks up a path with stat and returns the device and inode numbers as its identity.
 */
#include "file/same_file.hpp"

#include <sys/stat.h>

namespace zelk {

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

} // namespace zelk
