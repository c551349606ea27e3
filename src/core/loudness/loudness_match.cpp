#include "loudness/loudness_match.hpp"

#include "loudness/momentary_loudness.hpp"
#include "preview/sound_figures.hpp"
#include "shaping/apply_edits.hpp"

#include <algorithm>
#include <cmath>

namespace zelk::loudness {

namespace {

/// The largest gain that keeps the peak at or below the ceiling.
double headroomDb(const MatchMeasure& measure) {
    return kMatchPeakCeilingDbfs - measure.peakDbfs;
}

/// The loudness `measure` reaches at most: held by its peak or by the gain's range.
double reachableLufs(const MatchMeasure& measure) {
    return *measure.loudnessLufs + std::min(headroomDb(measure), shaping::kGainDbRange.max);
}

/// A gain as it is kept: to a hundredth of a dB, never past `limit`, however it rounds.
double keptGain(double gainDb, double limit) {
    return std::min(std::round(gainDb * 100.0), std::floor(limit * 100.0)) / 100.0;
}

} // namespace

MatchMeasure matchMeasureOf(const Sound& working, const shaping::SoundEdits& edits) {
    shaping::SoundEdits unlevelled = edits;
    unlevelled.level = shaping::Level::Unchanged;
    const Sound sound = shaping::applyEdits(working, unlevelled);
    return {highestMomentaryLoudness(sound.samples), preview::soundFigures(sound.samples).peakDbfs};
}

LoudnessMatch matchLoudness(std::span<const MatchMeasure> measures,
                            std::optional<double> targetLufs) {
    LoudnessMatch match;
    match.targetLufs = targetLufs;
    if (!targetLufs) {
        for (const MatchMeasure& measure : measures) {
            if (measure.loudnessLufs) {
                const double reachable = reachableLufs(measure);
                match.targetLufs = std::min(match.targetLufs.value_or(reachable), reachable);
            }
        }
    }
    match.sounds.resize(measures.size());
    if (!match.targetLufs) {
        return match;
    }
    // Within a rounding of the default target's own sound, so that it is not called held.
    constexpr double kSlack = 1e-9;
    for (std::size_t k = 0; k < measures.size(); ++k) {
        const MatchMeasure& measure = measures[k];
        MatchedSound& matched = match.sounds[k];
        if (!measure.loudnessLufs) {
            continue;
        }
        const double wanted = *match.targetLufs - *measure.loudnessLufs;
        const double headroom = headroomDb(measure);
        matched.outcome = MatchOutcome::Matched;
        if (wanted > headroom + kSlack) {
            matched.outcome = MatchOutcome::HeldByPeak;
        }
        double gain = keptGain(wanted, headroom);
        if (!shaping::kGainDbRange.contains(gain)) {
            gain = std::clamp(gain, shaping::kGainDbRange.min, shaping::kGainDbRange.max);
            if (matched.outcome == MatchOutcome::Matched) {
                matched.outcome = MatchOutcome::HeldByGainRange;
            }
        }
        matched.gainDb = gain;
    }
    return match;
}

shaping::SoundEdits withMatchedGain(const shaping::SoundEdits& edits, const MatchedSound& matched) {
    if (matched.outcome == MatchOutcome::TooQuiet) {
        return edits;
    }
    shaping::SoundEdits after = edits;
    after.level = shaping::Level::Gain;
    after.levelDb = matched.gainDb;
    return after;
}

} // namespace zelk::loudness
