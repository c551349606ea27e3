// What a saved project holds: the list's sources with their edits and the three options. It
// reaches the disk through the core's project writer, in one step, so that a failed save leaves
// the old file whole.
#pragma once

#include "core/intake/slot_table.hpp"
#include "core/project/project_file.hpp"

namespace zelk::app {

/// The project of the list `table` with the export's `options`; the slots left out for want of
/// room are saved as such.
project::Project projectOf(const SlotTable& table, const project::Options& options);

} // namespace zelk::app
