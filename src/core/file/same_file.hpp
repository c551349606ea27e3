#pragma once

#include <string>

namespace zelk {

/// Whether `a` and `b` name one and the same existing file, however they are spelled: another
/// spelling of the path, a symbolic link (followed) or a hard link all count, since they are
/// compared by device and inode. False when either cannot be looked at: a file that does not
/// exist is no other file.
bool isSameFile(const std::string& a, const std::string& b);

} // namespace zelk
