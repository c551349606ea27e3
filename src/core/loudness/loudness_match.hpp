// Bringing several sounds to one loudness (momentary_loudness.hpp) with the level edit every
// reader of a project already knows: a gain in dB, which replaces whatever level the sound had.
//
// Each sound is measured as it would be written with every edit but its level (trim, DC removal,
// fades), before the export's own gain. A gain G then moves its loudness by G and its sample peak
// by G: the fades apply after the level and only ever lower a sample.
//
// The target is a figure given in LUFS or, by default, the loudest that all the sounds can reach
// with no sample peak above kMatchPeakCeilingDbfs. A sound that the target would take past that
// peak is raised only to it, and one that the gain's range (kGainDbRange) cannot bring to the
// target stops at the range's end: both are held. A sound too quiet to measure takes no gain.
#pragma once

#include "audio/sound.hpp"
#include "shaping/sound_edits.hpp"

#include <optional>
#include <span>
#include <vector>

namespace zelk::loudness {

/// The highest sample peak a matched sound may reach, in dBFS.
inline constexpr double kMatchPeakCeilingDbfs = -1.0;
/// A target given in LUFS.
inline constexpr shaping::ValueRange kMatchTargetLufsRange{-60.0, 0.0};

/// What the match needs of one sound.
struct MatchMeasure {
    /// Its highest momentary loudness; nothing when too quiet to measure.
    std::optional<double> loudnessLufs;
    /// Its sample peak in dBFS (minus infinity for silence).
    double peakDbfs = 0.0;
};

/// The measure of `working` (a working sound before its edits) with `edits` but their level.
MatchMeasure matchMeasureOf(const Sound& working, const shaping::SoundEdits& edits);

enum class MatchOutcome {
    Matched,
    HeldByPeak,      ///< the gain stops where the peak reaches kMatchPeakCeilingDbfs
    HeldByGainRange, ///< the gain stops at an end of kGainDbRange
    TooQuiet,        ///< no gain: too quiet to measure
};

struct MatchedSound {
    MatchOutcome outcome = MatchOutcome::TooQuiet;
    /// The gain to give it, in dB, to a hundredth; unused when too quiet.
    double gainDb = 0.0;
};

struct LoudnessMatch {
    /// The loudness the sounds are brought to; nothing when none of them can be measured.
    std::optional<double> targetLufs;
    /// One per measure, in the same order.
    std::vector<MatchedSound> sounds;
};

/// The gains that bring `measures` to `targetLufs`, or to the default target when it is nothing.
LoudnessMatch matchLoudness(std::span<const MatchMeasure> measures,
                            std::optional<double> targetLufs);

/// `edits` with the gain that `matched` asks for in place of their level; `edits` as they are for
/// a sound too quiet to measure.
shaping::SoundEdits withMatchedGain(const shaping::SoundEdits& edits, const MatchedSound& matched);

} // namespace zelk::loudness
