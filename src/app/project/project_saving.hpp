// What a saved project holds and how it reaches the disk: the list's sources with their edits
// and the three options, written in one step, so that a failed save leaves the old file whole.
#pragma once

#include "core/intake/slot_table.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_slot_check.hpp"

#include <string>
#include <string_view>

namespace zelk::app {

/// The project of the list `table` with the export's `options`.
project::Project projectOf(const SlotTable& table, const project::Options& options);

/// Writes `bytes` as the file `path` (bytes as the file system knows it) through QSaveFile: an
/// existing file is replaced whole or not at all. Throws zelk::Error (CannotWrite, or the kind
/// of the system's refusal) naming the path and the reason.
void saveWholeFile(const std::string& path, std::string_view bytes);

/// Writes `project` as the file `path` (bytes as the file system knows it) through QSaveFile:
/// an existing file is replaced whole or not at all. Throws zelk::Error (CannotWrite, or the
/// kind of the system's refusal) naming the path and the reason.
void writeProjectFile(const std::string& path, const project::Project& project);

} // namespace zelk::app
