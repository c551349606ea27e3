#pragma once

// Where a take goes and what it is called: a 録音 folder beside the project file (named in the
// window's language when it is made), or for an untitled list a ZelkSampleConv folder in the
// user's music folder; named by the local date and time it began, with " (2)", " (3)"... when
// that name is taken.

#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

namespace zelk::record {

/// The folders a take may go to, the one to make first: for a project, the folder beside it
/// named `folderName` (the name in the window's language), then the ones this program names in
/// its other languages, of which an existing one is kept; for an untitled list, the music
/// folder's ZelkSampleConv. Looks at no disk: see chooseTakeFolder().
std::vector<std::filesystem::path>
takeFolders(const std::optional<std::filesystem::path>& projectFile,
            const std::filesystem::path& musicFolder, const std::filesystem::path& folderName);

/// The first of `folders` that exists, or the first to be made. Looks at the folders: called on
/// the writing thread, never the window's.
std::filesystem::path chooseTakeFolder(const std::vector<std::filesystem::path>& folders);

/// The take's name by the time it began, whether or not a file has it already.
std::filesystem::path takeName(const std::filesystem::path& folder, const std::tm& began);

/// `wanted`, or beside it the first of "name (2).wav", "name (3).wav"... that no file has.
/// Looks at the folder: called on the writing thread, never the window's.
std::filesystem::path freePathLike(const std::filesystem::path& wanted);

std::filesystem::path freeTakePath(const std::filesystem::path& folder, const std::tm& began);

} // namespace zelk::record
