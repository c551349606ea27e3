// Reading a project for the list, as a plain function of the file and the loader, so that it
// runs on a worker and hands back a value: every slot checked as a drop checks its file (and
// decoded through the window's pipeline, so nothing is decoded again later), the slots ready
// for the list, or the reason the project cannot be taken. A slot whose sound is missing,
// unreadable, no longer the bank sound it was saved with or shorter than its trim is taken as a
// slot without its sound, by that cause, which keeps all the project says of it; so is a slot
// saved as left out for want of room, and one that would take the list past a bank's 50 seconds
// (decided in slot order, as the command line decides it).
#pragma once

#include "audio/sound_loader.hpp"
#include "core/intake/slot_table.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_slot_check.hpp"
#include "list/missing_recheck.hpp"
#include "reason_texts.hpp"

#include <exception>
#include <string>
#include <vector>

namespace zelk::app {

struct ProjectReading {
    project::Options options;
    /// The list the project describes, when it can be taken.
    SlotTable table;
    /// Every slot taken without its sound (its sound missing, unreadable, changed or shorter
    /// than its trim, or no room for it), a bank's sound named with its number as the list
    /// shows it.
    std::vector<RefusedFile> missing;
    /// Bank sounds found under another number than the project names (their bank written again
    /// since): the table keeps them as the project names them, without their sound, and these
    /// answers take them with their new numbers as a step of their own once the list is open.
    RelookedSlots moved;
    /// The project file itself could not be read (a zelk::Error naming it, with its kind).
    std::exception_ptr failure;
    std::string diagText;

    bool ok() const { return !failure; }
};

/// Reads the project `path` and checks each of its slots; WAV files are decoded through `load`.
/// Never throws: what went wrong is in the result.
ProjectReading readProjectForList(const std::string& path, const SoundLoader& load);

} // namespace zelk::app
