#pragma once

#include "intake/slot_table.hpp"
#include "reason_texts.hpp"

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

/// Offers `paths` in order to a copy of `table` (WAV files one by one, banks whole), so that
/// nothing of the real list changes before the whole drop has been decided. The file check's
/// diagnostic lines go to `diag`.
IntakeOutcome takeIn(const SlotTable& table, const std::vector<std::string>& paths,
                     std::ostream& diag);

} // namespace zelk::app
