// What a drop or an opening decides, as a plain function of the list and the paths, so that it
// can run on a worker with a copy of the list and give exactly what running it in place gives.
#pragma once

#include "core/intake/intake_loader.hpp"
#include "core/intake/slot_table.hpp"
#include "reason_texts.hpp"

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zelk::app {

/// What one drop (or one choice in the open dialog) brings: the slots to append, the refusal
/// kind that the status line reports (the last refusal of the drop), and every refused file
/// with the reason.
struct IntakeOutcome {
    std::vector<SlotTable::Slot> added;
    Refusal event_err = Refusal::None;
    std::vector<RefusedFile> refused;
};

/// Asked before each path with how many are done; false ends the intake there (the window is
/// closing), with what was decided so far.
using IntakeGoOn = std::function<bool(std::size_t done)>;

/// Offers `paths` in order to a copy of `table` (WAV files one by one, banks whole), so that
/// nothing of the real list changes before the whole drop has been decided. The file check's
/// diagnostic lines go to `diag`; each sound file is opened once, and `load` gives its working
/// sound from that opening (decoded from it when empty; see checkFile).
IntakeOutcome takeIn(const SlotTable& table, const std::vector<std::string>& paths,
                     std::ostream& diag, const IntakeLoader& load = {},
                     const IntakeGoOn& goOn = {});

} // namespace zelk::app
