/*
 * Flags the usable slots a bank cannot take, in one pass over a running total of edited frames.
 */
#include "project/slots_past_the_total.hpp"

#include "limits.hpp"

namespace zelk::project {

std::vector<bool> slotsPastTheTotal(const std::vector<SlotCheck>& checks,
                                    const std::vector<Slot>& slots) {
    std::vector<bool> past(checks.size(), false);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (!checks[i].ok()) {
            continue;
        }
        // The bound lets `slots` be empty or shorter than `checks`; slots beyond it are decided by
        // length alone.
        if (i < slots.size() && slots[i].noRoom) {
            past[i] = true;
            continue;
        }
        if (total + checks[i].frames > FRAME_NUM_MAX) {
            past[i] = true;
            continue;
        }
        total += checks[i].frames;
    }
    return past;
}

} // namespace zelk::project
