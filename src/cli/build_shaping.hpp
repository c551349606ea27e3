// The edits `build` applies to every sound input (--trim-silence, --snap-zero, --remove-dc,
// --normalize, --gain-db, --fade-in, --fade-out, --match-loudness, --stretch): the options and
// their checks, and the shaping of one decoded sound. A bank's sounds travel unchanged, so none of
// this touches them.
#pragma once

#include "audio/sound.hpp"
#include "shaping/sound_edits.hpp"
#include "slicing/slice_rules.hpp"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk::cli {

/// The shaping options as given on the command line, each checked by the parser.
struct ShapingOptions {
    std::string trimSilence; ///< the threshold in dBFS; empty when not given
    bool isSnapZero = false;
    bool isRemoveDc = false;
    std::string normalize; ///< the target peak in dBFS; empty when not given
    std::string gainDb;
    std::string fadeInMs;
    std::string fadeOutMs;
    /// The target in LUFS, or kMatchLoudest; empty when not given.
    std::string matchLoudness;
    std::string sliceOnsets; ///< the rise in dB; empty when not given
    std::string sliceCount;
    std::string sliceBeats; ///< "BPM[:NOTE]"
    std::string stretch;    ///< the time ratio; empty when not given
    // The fit into a total length: --fit[=SECONDS], --fit-floor RATIO, --tail-db DB.
    std::string fit; ///< the target in seconds; empty when not given
    std::string fitFloor;
    std::string tailDb;
};

/// What --fit asks: bring the list within `targetFrames` by the fit plan (shaping/fit_plan.hpp).
struct FitRequest {
    std::int64_t targetFrames = 0;
    double floor = 0.0;
    double tailDb = 0.0;
};

/// --match-loudness given without a value: the loudest that every sound can reach.
inline constexpr const char* kMatchLoudest = "loudest";

/// Adds the shaping options to `build`, with `options` receiving them. A value that is no
/// number or lies outside its range is a usage error naming the option and the range.
void addShapingOptions(CLI::App& build, ShapingOptions& options);

/// The mistake in `args` (the command line after the program's name) of a value given to
/// --normalize or --trim-silence as the next word ("--normalize -3"), worded as a usage error
/// that shows how to write it ("--normalize=-3"); empty when there is none. These options may
/// stand alone, so the parser would take the number for an input file.
std::string separatedValueMistake(const std::vector<std::string>& args);

/// What the options ask of every sound input, once parsed.
struct Shaping {
    /// The silence trim's threshold, when asked for.
    std::optional<double> silenceThresholdDbfs;
    /// The silence trim's bounds move to the nearest zero crossings (shaping/zero_crossing.hpp).
    bool isSnapZero = false;
    /// Every edit but the trim, which each sound's silence (and slices) decide.
    shaping::SoundEdits edits;
    /// How each sound file is cut into several sounds, when asked for.
    std::optional<slicing::SliceRule> slicing;

    /// The sound files are brought to one loudness (loudness/loudness_match.hpp) after their
    /// other edits: to `matchTargetLufs`, or to the loudest they can all reach without it.
    bool isMatchLoudness = false;
    std::optional<double> matchTargetLufs;

    /// The fit, when asked for: the list is planned as a whole once every input is checked.
    std::optional<FitRequest> fit;

    /// True when some option was given: without any, every sound stays as decoded.
    bool isAny() const {
        return silenceThresholdDbfs.has_value() || !edits.isEmpty() || isMatchLoudness ||
               slicing.has_value() || fit.has_value();
    }
};

/// The options' values. They have passed the parser's checks.
Shaping shapingOf(const ShapingOptions& options);

/// The usage error of --snap-zero given with nothing to snap (neither --trim-silence nor a
/// slicing option); empty when there is none.
std::string snapZeroMistake(const ShapingOptions& options);

struct ShapedEdits {
    /// The edits for one sound: the options' edits, with the trim its silence decides.
    shaping::SoundEdits edits;
    /// The silence trim was asked for and no frame reached its threshold: the sound was left
    /// whole, which the caller tells the user.
    bool isNothingAboveThreshold = false;
};

/// The edits the options ask of `working`: its silence trim (when asked for) and the others.
ShapedEdits editsFor(const Sound& working, const Shaping& shaping);

/// The line that says an input was left whole: "<path>: nothing reaches <T> dBFS; ...".
std::string nothingAboveThresholdText(const std::string& path, double thresholdDbfs);

} // namespace zelk::cli
