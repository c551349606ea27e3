// A project's sounds that do not fit a bank together. A project may hold more than a bank
// takes (a missing sound that came back while the list was full stays missing, and is saved
// so): every front-end decides by the same rule which slots are taken and which are not.
#pragma once

#include "project/project_file.hpp"
#include "project/project_slot_check.hpp"

#include <vector>

namespace zelk::project {

/// One flag per slot of `checks` (slot 0 first): true for a usable slot whose edited length
/// would take the total of the slots before it that fit past a bank's 50 seconds. Such a slot
/// counts nothing, so a shorter one after it may still fit; a slot that cannot be used counts
/// nothing either (its length is not known) and is never flagged. A usable slot that `slots`
/// (the project's, when given) saved as left out for want of room stays out and counts nothing
/// first, so that the others are decided as they were when the project was saved.
std::vector<bool> slotsPastTheTotal(const std::vector<SlotCheck>& checks,
                                    const std::vector<Slot>& slots = {});

} // namespace zelk::project
