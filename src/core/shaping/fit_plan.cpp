#include "shaping/fit_plan.hpp"

#include "shaping/apply_edits.hpp"
#include "shaping/silence_trim.hpp"
#include "shaping/tail_cut.hpp"
#include "source/sound_source.hpp"

#include <algorithm>
#include <cmath>

namespace zelk::shaping {
namespace {

std::int64_t totalOf(const std::vector<FitSlot>& slots, const std::vector<SoundEdits>& edits) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        total += editedFrameCount(slots[i].uneditedFrames, edits[i]);
    }
    return total;
}

/// The edits a slot takes of `wanted`: a bank's sound only their trim.
SoundEdits takenBy(const FitSlot& slot, const SoundEdits& wanted) {
    return slot.isBankSound ? bankSoundEdits(wanted) : wanted;
}

/// A stretch never lengthens: a sound compressed further already keeps its own ratio.
SoundEdits withStretch(SoundEdits edits, double ratio) {
    edits.stretch = std::min(edits.stretch, ratio);
    return edits;
}

} // namespace

FitWays fitWays(const Sound& working, const SoundEdits& edits, double tailDb) {
    FitWays ways{edits, edits};
    if (const auto span = silenceTrimWithin(working, edits)) {
        ways.afterSilence = withTrim(edits, *span);
    }
    ways.afterTail = tailCut(working, ways.afterSilence, tailDb).value_or(ways.afterSilence);
    return ways;
}

FitPlan planFit(const std::vector<FitSlot>& slots, std::int64_t targetFrames, double floor) {
    FitPlan plan;
    for (const FitSlot& slot : slots) {
        plan.edits.push_back(slot.edits);
    }
    plan.totalFrames = totalOf(slots, plan.edits);
    if (plan.totalFrames <= targetFrames) {
        return plan;
    }

    const auto tryWay = [&](auto&& wayOf) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].isTicked) {
                plan.edits[i] = takenBy(slots[i], wayOf(slots[i]));
            }
        }
        plan.totalFrames = totalOf(slots, plan.edits);
        return plan.totalFrames <= targetFrames;
    };
    if (tryWay([](const FitSlot& slot) { return slot.afterSilence; }) ||
        tryWay([](const FitSlot& slot) { return slot.afterTail; })) {
        return plan;
    }

    // The least compression that fits: the highest ratio, in hundredths from just below 1 down
    // to the floor. The totals only fall as the ratio does, so the first that fits is the one.
    const std::vector<SoundEdits> trimmed = plan.edits;
    const auto stretched = [&](double ratio) {
        std::vector<SoundEdits> edits = trimmed;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].isTicked && !slots[i].isBankSound) {
                edits[i] = withStretch(edits[i], ratio);
            }
        }
        return edits;
    };
    const auto steps = static_cast<int>(std::round(1.0 / kFitRatioStep));
    const auto lowest = static_cast<int>(std::ceil(floor / kFitRatioStep - 1e-9));
    for (int step = steps - 1; step >= lowest; --step) {
        const double ratio = step / static_cast<double>(steps);
        std::vector<SoundEdits> edits = stretched(ratio);
        const std::int64_t total = totalOf(slots, edits);
        plan.edits = std::move(edits);
        plan.totalFrames = total;
        plan.stretch = ratio;
        if (total <= targetFrames) {
            return plan;
        }
    }
    plan.missingFrames = plan.totalFrames - targetFrames;
    return plan;
}

} // namespace zelk::shaping
