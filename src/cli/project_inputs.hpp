// The sounds a project names, checked as `build` checks its inputs: every WAV file through the
// window's intake check, every bank's sound read from its bank and compared with the one the
// project recorded, every trim against its sound, and the edited lengths against the bank's 50
// seconds.
#pragma once

#include "build_inputs.hpp"
#include "project/project_file.hpp"
#include "project/project_slot_check.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace zelk::cli {

/// Every slot of `project` checked on its own, in parallel, in slot order.
std::vector<project::SlotCheck> checkSlots(const project::Project& project,
                                           const std::string& projectPath,
                                           const CoreFunctions& core);

/// The sources of `project` (read from `projectPath`) with their edits, and the working sound
/// of each WAV file. Every slot whose sound is missing, unreadable, changed, too short for its
/// trim or past the bank's 50 seconds (slotsPastTheTotal) gets a refusal line naming it, so
/// that the user sees all of them at once.
CheckedInputs checkProject(const project::Project& project, const std::string& projectPath,
                           const CoreFunctions& core, std::ostream& diag);

} // namespace zelk::cli
