/*
 * Fits a whole checked list into a total length in three passes: it describes every sound to the
 * planner as a slot, refuses with a text when the plan fails, and otherwise writes the planned
 * edits back. Slots, sources and planned edits share one index, so the list must keep its order
 * throughout. Only edits change here, not samples.
 */
#include "build_fit.hpp"

#include "limits.hpp"
#include "shaping/apply_edits.hpp"
#include "shaping/fit_plan.hpp"

#include <cstdio>
#include <vector>

namespace zelk::cli {
namespace {

std::string secondsText(std::int64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(frames) / SAMPLE_RATE);
    return text;
}

} // namespace

std::optional<std::string> fitChecked(CheckedInputs& checked, const FitRequest& fit) {
    std::vector<shaping::FitSlot> slots;
    slots.reserve(checked.sources.size());
    for (std::size_t i = 0; i < checked.sources.size(); ++i) {
        const SoundSource& source = checked.sources[i];
        // A bank's sound is measured as its codes decode; a sound file as its check decoded it.
        const Sound bankSound = source.isBankSound() ? workingSoundOf(source) : Sound{};
        // Both arms name existing objects, so the reference binds without copying a sound file's
        // samples.
        const Sound& working = source.isBankSound() ? bankSound : checked.working[i];
        const shaping::FitWays ways = shaping::fitWays(working, source.edits, fit.tailDb);
        slots.push_back({working.frameCount(), source.edits, true, source.isBankSound(),
                         ways.afterSilence, ways.afterTail});
    }
    const shaping::FitPlan plan = shaping::planFit(slots, fit.targetFrames, fit.floor);
    if (!plan.fits()) {
        char floor[16];
        std::snprintf(floor, sizeof floor, "%.2f", fit.floor);
        return "the sounds cannot fit into " + secondsText(fit.targetFrames) +
               " s: " + secondsText(plan.missingFrames) +
               " s still missing with the silence and tails "
               "cut and the time-compression at its floor " +
               floor;
    }
    // Reached only once the plan fits, so a refused list keeps the edits it came with.
    for (std::size_t i = 0; i < checked.sources.size(); ++i) {
        checked.sources[i].edits = plan.edits[i];
    }
    return std::nullopt;
}

} // namespace zelk::cli
