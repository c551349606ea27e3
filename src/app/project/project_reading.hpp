// Reading a project for the list, as a plain function of the file and the loader, so that it
// runs on a worker and hands back a value: every slot checked as a drop checks its file (and
// decoded through the window's pipeline, so nothing is decoded again later), the slots ready
// for the list, or every reason the project cannot be taken. A slot whose sound is missing,
// unreadable or no longer the bank sound it was saved with is taken as a missing slot, which
// keeps all the project says of it; so is a slot that would take the list past a bank's 50
// seconds (decided in slot order, as the command line decides it).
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
    /// Every slot taken as missing: its sound is missing, unreadable or changed, or it does not
    /// fit; a bank's sound named with its number as the list shows it.
    std::vector<RefusedFile> missing;
    /// Every slot whose trim reaches past its sound: the project is not taken, as a project
    /// holding a value out of its range is not.
    std::vector<RefusedFile> trimsPastEnd;
    /// Bank sounds found under another number than the project names (their bank written again
    /// since): the table keeps them as the project names them, without their sound, and these
    /// answers take them with their new numbers as a step of their own once the list is open.
    RelookedSlots moved;
    /// The project file itself could not be read (a zelk::Error naming it, with its kind).
    std::exception_ptr failure;
    std::string diagText;

    bool ok() const { return !failure && trimsPastEnd.empty(); }
};

/// Reads the project `path` and checks each of its slots; WAV files are decoded through `load`.
/// Never throws: what went wrong is in the result.
ProjectReading readProjectForList(const std::string& path, const SoundLoader& load);

} // namespace zelk::app
