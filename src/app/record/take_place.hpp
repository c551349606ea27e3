#pragma once

// Where a take goes and what it is called: a 録音 folder beside the project file, or for an
// untitled list a ZelkSampleConv folder in the user's music folder; named by the local date and
// time it began, with " (2)", " (3)"... when that name is taken.

#include <ctime>
#include <filesystem>
#include <optional>

namespace zelk::record {

std::filesystem::path takeFolder(const std::optional<std::filesystem::path>& projectFile,
                                 const std::filesystem::path& musicFolder);

/// The take's name by the time it began, whether or not a file has it already.
std::filesystem::path takeName(const std::filesystem::path& folder, const std::tm& began);

/// `wanted`, or beside it the first of "name (2).wav", "name (3).wav"... that no file has.
/// Looks at the folder: called on the writing thread, never the window's.
std::filesystem::path freePathLike(const std::filesystem::path& wanted);

std::filesystem::path freeTakePath(const std::filesystem::path& folder, const std::tm& began);

} // namespace zelk::record
