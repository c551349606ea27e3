// The projects opened or saved last, most recent first, kept across runs in the same settings
// as the dialogs' folder. Paths are the bytes the file system knows the files by, so that a
// name that is not UTF-8 is found again as it was.
#pragma once

#include <string>
#include <vector>

namespace zelk::app {

/// How many projects are remembered; older ones drop off the end.
inline constexpr std::size_t kRecentProjectsKept = 8;

/// The remembered projects, most recent first; files that are gone since are still listed.
std::vector<std::string> recentProjects();
/// Puts the project `path` (just opened or saved) first. The same file under another spelling
/// (a relative path, `..`, a symbolic link) replaces its older entry rather than joining it.
void rememberRecentProject(const std::string& path);
/// Forgets every remembered project.
void forgetRecentProjects();

} // namespace zelk::app
