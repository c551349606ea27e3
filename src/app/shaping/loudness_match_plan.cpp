/*
 * Turns a batch of measured sounds into a plan of edit changes, without applying any of them. The
 * measures go to the core's matching rule together, and its answers are paired with the slots
 * again by position, so both lists must stay in the same order. A slot held by its peak or gain
 * range is listed and still takes its gain.
 */
#include "shaping/loudness_match_plan.hpp"

namespace zelk::app {

std::optional<double> matchTargetOf(const BatchEdit& edit) {
    if (loudness::kMatchTargetLufsRange.contains(edit.value)) {
        return edit.value;
    }
    return std::nullopt;
}

LoudnessMatchPlan planLoudnessMatch(const std::vector<MeasuredSlot>& measured,
                                    std::optional<double> targetLufs) {
    std::vector<loudness::MatchMeasure> measures;
    measures.reserve(measured.size());
    for (const MeasuredSlot& each : measured) {
        measures.push_back(each.measure);
    }
    const loudness::LoudnessMatch match = loudness::matchLoudness(measures, targetLufs);
    LoudnessMatchPlan plan;
    plan.targetLufs = match.targetLufs;
    for (std::size_t k = 0; k < measured.size(); ++k) {
        const MeasuredSlot& each = measured[k];
        const loudness::MatchedSound& matched = match.sounds[k];
        switch (matched.outcome) {
        case loudness::MatchOutcome::Matched:
            break;
        case loudness::MatchOutcome::HeldByPeak:
            plan.heldByPeak.push_back(each.slot);
            break;
        case loudness::MatchOutcome::HeldByGainRange:
            plan.heldByGainRange.push_back(each.slot);
            break;
        case loudness::MatchOutcome::TooQuiet:
            plan.tooQuiet.push_back(each.slot);
            // This continues the loop rather than leaving the switch, so a slot too quiet to
            // measure is neither counted nor given a change.
            continue;
        }
        ++plan.matchedCount;
        const shaping::SoundEdits after = loudness::withMatchedGain(each.source.edits, matched);
        // If three slots match and one already has these edits, matchedCount is 3 but only two
        // changes are planned.
        if (!(after == each.source.edits)) {
            plan.changes.push_back({each.slot, each.source.edits, after});
        }
    }
    return plan;
}

} // namespace zelk::app
