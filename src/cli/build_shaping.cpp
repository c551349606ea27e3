/*
 * Declares the shaping options on the command line and turns their texts into the values the
 * checks work with. Parsing only stores and validates text; shapingOf converts it afterwards with
 * the same ranges, and editsFor then applies the result to one decoded sound to find its trim. An
 * empty text stands for an option that was not given, and the conversion relies on this
 * throughout. numberIn is the one number reader behind the validators, the conversion and the
 * search for separated values, so they agree on what counts as a number.
 */
#include "build_shaping.hpp"

#include "build_slicing.hpp"
#include "limits.hpp"
#include "loudness/loudness_match.hpp"
#include "loudness/momentary_loudness.hpp"
#include "shaping/apply_edits.hpp"
#include "shaping/fit_plan.hpp"
#include "shaping/silence_trim.hpp"
#include "shaping/tail_cut.hpp"
#include "shaping/zero_crossing.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <utility>

namespace zelk::cli {
namespace {

/// `text` as a number, in C notation whatever the locale, with an optional '+'; nothing when
/// it is no number or lies outside `range` (infinities and NaN are outside every range).
std::optional<double> numberIn(const std::string& text, shaping::ValueRange range) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars takes a minus sign but no plus, so the plus is stepped over here: "+6" reads
    // as 6.
    if (first != last && *first == '+') {
        ++first;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "6dB" stops at the d, leaving end short of last, and is
    // refused. An empty text fails with an error code.
    if (error != std::errc() || end != last || !range.contains(value)) {
        return std::nullopt;
    }
    return value;
}

/// A number as the help and the errors show it: -48, 0.5.
std::string numberText(double value) {
    // Without a precision, std::to_chars writes the shortest text that reads back as the same
    // double, which fits in 32 characters. It adds no terminating null, so the string is built
    // from the two pointers.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

/// "from -48 to 48 dB", or "from -120 to just below 0 dBFS" where the top is excluded.
std::string rangeText(shaping::ValueRange range, const char* unit) {
    // An empty unit, as the ratios pass, adds no trailing space.
    return "from " + numberText(range.min) + " to " + (range.isMaxIncluded ? "" : "just below ") +
           numberText(range.max) + (*unit != '\0' ? std::string(" ") + unit : "");
}

/// The check of one option's value; CLI11 puts the option's name before the text.
CLI::Validator rangeCheck(const char* what, shaping::ValueRange range, const char* unit) {
    // The lambda copies the range but only the pointers of what and unit, so callers must pass
    // texts that outlive the parse, such as literals.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // To CLI11 an empty text means the value is accepted; any other text is the error it
            // shows.
            if (numberIn(text, range)) {
                return {};
            }
            return "\"" + text + "\" is not " + what + " " + rangeText(range, unit);
        },
        // No description: the help shows the option's own value name alone.
        "");
}

/// Shows an option whose value may follow after '=' as "--name[=VALUE]": CLI11 would show it
/// as "--name{default}". The manual page and the completion are made from this help.
class OptionalValueFormatter : public CLI::Formatter {
  public:
    // Options are keyed by address, and those not registered here keep CLI11's own way of showing
    // them.
    void add(const CLI::Option* option, std::string valueName) {
        valueNames_.emplace(option, std::move(valueName));
    }

    std::string make_option_name(const CLI::Option* option, bool isPositional) const override {
        const auto found = valueNames_.find(option);
        if (isPositional || found == valueNames_.end()) {
            return CLI::Formatter::make_option_name(option, isPositional);
        }
        // Uses the first long name, so a registered option must have one. --fit registered with
        // SECONDS shows as "--fit[=SECONDS]".
        return "--" + option->get_lnames().front() + "[=" + found->second + "]";
    }

  private:
    std::map<const CLI::Option*, std::string> valueNames_;
};

// Converts a text that its option's check has already accepted. The range must be the one that
// check used: a text outside it leaves the optional empty, and value() throws.
double valueOf(const std::string& text, shaping::ValueRange range) {
    return numberIn(text, range).value();
}

// The options whose value is optional, which therefore must be joined to them with '='.
constexpr const char* kOptionalValueFlags[] = {"--trim-silence", "--normalize", "--match-loudness",
                                               "--slice-onsets", "--fit"};

/// A check made of a function that returns the mistake's text, empty when there is none.
CLI::Validator textCheck(std::string (*mistake)(const std::string&)) {
    return CLI::Validator([mistake](std::string& text) { return mistake(text); }, "");
}

/// The total --fit brings the list within, in seconds.
constexpr shaping::ValueRange kFitSecondsRange{0.0, 50.0};
constexpr double kFitSecondsDefault = 50.0;

} // namespace

// Looks at each pair of neighbouring arguments before a "--" and reports a flag followed by a
// separate number. "--fit 30" is caught, since 30 would otherwise be taken for an input;
// "--fit=30" does not equal the flag's name and "--fit a.wav" has no number after it, so both
// pass. An empty result means no mistake.
std::string separatedValueMistake(const std::vector<std::string>& args) {
    const shaping::ValueRange anyNumber{-std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::max()};
    // Adding to i instead of subtracting from the unsigned size keeps an empty argument list from
    // wrapping around.
    for (std::size_t i = 0; i + 1 < args.size() && args[i] != "--"; ++i) {
        for (const char* flag : kOptionalValueFlags) {
            if (args[i] == flag && numberIn(args[i + 1], anyNumber)) {
                return args[i] + " " + args[i + 1] +
                       ": an optional value is joined to its option: write " + args[i] + "=" +
                       args[i + 1];
            }
        }
    }
    return {};
}

// Binds each option to a field of options, which must therefore outlive the parse. The values stay
// texts here, so that an option left out can be told from one given its default value.
void addShapingOptions(CLI::App& build, ShapingOptions& options) {
    using namespace shaping;
    auto formatter = std::make_shared<OptionalValueFormatter>();
    // The braces are CLI11's notation for the value a flag takes when given alone. A bare
    // --trim-silence thus stores the default threshold as text, while leaving the flag out leaves
    // the field empty.
    const std::string trimDefault =
        "--trim-silence{" + numberText(kSilenceThresholdDbfsDefault) + "}";
    CLI::Option* trim =
        build
            .add_flag(trimDefault, options.trimSilence,
                      "Cut each sound file's silence: keep it from 10 ms before its first sample "
                      "at or above DBFS (" +
                          rangeText(kSilenceThresholdDbfsRange, "dBFS") + ", default " +
                          numberText(kSilenceThresholdDbfsDefault) +
                          ") to 10 ms after its last; a file with no such sample stays whole")
            ->check(rangeCheck("a threshold", kSilenceThresholdDbfsRange, "dBFS"));
    formatter->add(trim, "DBFS");
    // Given alone it has nothing to snap; with a slicing option alone it snaps the cuts, which
    // CLI11's needs() cannot say, so the commands check it (snapZeroMistake).
    build.add_flag("--snap-zero", options.isSnapZero,
                   "Move the bounds --trim-silence finds (its 10 ms included) and the cuts of "
                   "the slicing options to the nearest zero crossing within 10 ms, the earlier "
                   "of two as near, so that the cuts make no click");
    build.add_flag("--remove-dc", options.isRemoveDc,
                   "Subtract each sound file's mean from its samples (after the trim)");
    CLI::Option* normalize =
        build
            .add_flag("--normalize{" + numberText(kNormalizeDbfsDefault) + "}", options.normalize,
                      "Bring each sound file's peak to DBFS (" +
                          rangeText(kNormalizeDbfsRange, "dBFS") + ", default " +
                          numberText(kNormalizeDbfsDefault) +
                          ") after the DC removal; a silent file stays silent")
            ->check(rangeCheck("a peak", kNormalizeDbfsRange, "dBFS"));
    formatter->add(normalize, "DBFS");
    CLI::Option* gain =
        build
            .add_option("--gain-db", options.gainDb,
                        "Change each sound file's level by DB (" + rangeText(kGainDbRange, "dB") +
                            ") after the DC removal, clipping what passes full scale")
            ->type_name("DB")
            ->check(rangeCheck("a gain", kGainDbRange, "dB"));
    // Both options end up in the same level and levelDb fields of the edits, so only one of them
    // can be in force.
    normalize->excludes(gain);
    const shaping::ValueRange targets = loudness::kMatchTargetLufsRange;
    // Kept as a validator of its own so that the lambda below can copy it and call it for numeric
    // targets.
    CLI::Validator targetCheck = rangeCheck("a loudness", targets, "LUFS");
    CLI::Option* match =
        build
            .add_flag(std::string("--match-loudness{") + kMatchLoudest + "}", options.matchLoudness,
                      "Bring the sound files to one loudness, their highest momentary loudness, "
                      "with a gain after their other edits: to LUFS (" +
                          rangeText(targets, "LUFS") +
                          "), a file that would peak above -1 dBFS held there; by default to the "
                          "loudest all of them reach without passing -1 dBFS. A file below " +
                          numberText(loudness::kQuietestMeasurableLufs) +
                          " LUFS is too quiet to measure and keeps its level")
            ->check(CLI::Validator(
                [targetCheck](std::string& text) -> std::string {
                    // The word for the default is tested first and passes without being read as a
                    // number; anything else must be a target within the range.
                    return text == kMatchLoudest ? std::string() : targetCheck(text);
                },
                ""));
    formatter->add(match, "LUFS");
    match->excludes(normalize);
    match->excludes(gain);
    build
        .add_option("--fade-in", options.fadeInMs,
                    "Fade each sound file in over its first MS milliseconds (" +
                        rangeText(kFadeMsRange, "ms") + ")")
        ->type_name("MS")
        ->check(rangeCheck("a fade", kFadeMsRange, "ms"));
    build
        .add_option("--fade-out", options.fadeOutMs,
                    "Fade each sound file out over its last MS milliseconds (" +
                        rangeText(kFadeMsRange, "ms") + ")")
        ->type_name("MS")
        ->check(rangeCheck("a fade", kFadeMsRange, "ms"));
    CLI::Option* onsets =
        build
            .add_flag("--slice-onsets{" + numberText(slicing::kOnsetRiseDbDefault) + "}",
                      options.sliceOnsets, sliceOnsetsHelp())
            ->check(rangeCheck("a rise", slicing::kOnsetRiseDbRange, "dB"));
    formatter->add(onsets, "DB");
    CLI::Option* count = build.add_option("--slice-count", options.sliceCount, sliceCountHelp())
                             ->type_name("N")
                             ->check(textCheck(sliceCountMistake));
    CLI::Option* beats = build.add_option("--slice-beats", options.sliceBeats, sliceBeatsHelp())
                             ->type_name("BPM[:NOTE]")
                             ->check(textCheck(sliceBeatsMistake));
    // Exclusion works both ways in CLI11, so these three pairs leave at most one slicing option
    // for sliceRuleOf to read.
    onsets->excludes(count)->excludes(beats);
    count->excludes(beats);
    build
        .add_option("--stretch", options.stretch,
                    "Compress (below 1) or stretch each sound file in time by RATIO (" +
                        rangeText(kStretchRange, "") +
                        "), keeping its pitch, after the DC removal: it lasts RATIO times its "
                        "length; 1 leaves it as it is")
        ->type_name("RATIO")
        ->check(rangeCheck("a ratio", kStretchRange, ""));

    CLI::Option* fit =
        build
            .add_flag("--fit{" + numberText(kFitSecondsDefault) + "}", options.fit,
                      "When the sounds pass SECONDS in all (" + rangeText(kFitSecondsRange, "s") +
                          ", default " + numberText(kFitSecondsDefault) +
                          "), bring them within it: first each sound file's silence (-60 dBFS, "
                          "10 ms kept), then its tail, then the least time-compression, the "
                          "same for every sound file; a bank's sounds take only the trims. "
                          "Refused with the seconds still missing when they cannot fit")
            ->check(rangeCheck("a total", kFitSecondsRange, "s"));
    formatter->add(fit, "SECONDS");
    // Depends on --fit, as --tail-db does below: shapingOf reads both only when a fit is asked
    // for, so without this rule they would be accepted and then ignored.
    build
        .add_option("--fit-floor", options.fitFloor,
                    "The strongest time-compression --fit may use (" +
                        rangeText(kFitFloorRange, "") + ", default " +
                        numberText(kFitFloorDefault) + ")")
        ->type_name("RATIO")
        ->check(rangeCheck("a ratio", kFitFloorRange, ""))
        ->needs(fit);
    build
        .add_option("--tail-db", options.tailDb,
                    "Where --fit cuts a tail: after the last sample within DB of the peak (" +
                        rangeText(kTailDbRange, "dB") + ", default " + numberText(kTailDbDefault) +
                        "), fading out over the 10 ms before")
        ->type_name("DB")
        ->check(rangeCheck("a level", kTailDbRange, "dB"))
        ->needs(fit);
    // Replaces the formatter of this subcommand; the names registered above are looked up when the
    // help is made.
    build.formatter(formatter);
}

// Returns the mistake's text, or an empty one when the combination is allowed. It has to be called
// separately after parsing, as runBuild does before any input is checked. --trim-silence or any
// one slicing option is enough to give --snap-zero a bound to move.
std::string snapZeroMistake(const ShapingOptions& options) {
    const bool isSliced =
        !options.sliceOnsets.empty() || !options.sliceCount.empty() || !options.sliceBeats.empty();
    if (options.isSnapZero && options.trimSilence.empty() && !isSliced) {
        return "--snap-zero requires --trim-silence or a slicing option";
    }
    return {};
}

// Expects texts that passed the checks set in addShapingOptions. Options left empty keep the
// defaults of Shaping, so isAny() on the result can tell whether any shaping was asked for.
Shaping shapingOf(const ShapingOptions& options) {
    using namespace shaping;
    Shaping result;
    if (!options.trimSilence.empty()) {
        result.silenceThresholdDbfs = valueOf(options.trimSilence, kSilenceThresholdDbfsRange);
    }
    result.isSnapZero = options.isSnapZero;
    result.edits.isRemoveDc = options.isRemoveDc;
    // The else-if relies on the two options excluding each other; if both were filled in,
    // normalizing would win. "--gain-db=-3" gives Level::Gain with levelDb -3, whereas
    // "--normalize=-3" gives the same number the meaning of a peak.
    if (!options.normalize.empty()) {
        result.edits.level = Level::Normalize;
        result.edits.levelDb = valueOf(options.normalize, kNormalizeDbfsRange);
    } else if (!options.gainDb.empty()) {
        result.edits.level = Level::Gain;
        result.edits.levelDb = valueOf(options.gainDb, kGainDbRange);
    }
    if (!options.fadeInMs.empty()) {
        result.edits.fadeInMs = valueOf(options.fadeInMs, kFadeMsRange);
    }
    if (!options.fadeOutMs.empty()) {
        result.edits.fadeOutMs = valueOf(options.fadeOutMs, kFadeMsRange);
    }
    // With the kMatchLoudest word only the switch is set and matchTargetLufs stays as it was; a
    // number sets both.
    if (!options.matchLoudness.empty()) {
        result.isMatchLoudness = true;
        if (options.matchLoudness != kMatchLoudest) {
            result.matchTargetLufs =
                valueOf(options.matchLoudness, loudness::kMatchTargetLufsRange);
        }
    }
    result.slicing = sliceRuleOf(options);
    if (!options.stretch.empty()) {
        result.edits.stretch = valueOf(options.stretch, kStretchRange);
    }
    // The planner counts in frames, so the seconds are multiplied by the sample rate and rounded
    // to the nearest frame: 2.5 becomes two and a half times SAMPLE_RATE. The floor and the tail
    // level fall back to their defaults one by one.
    if (!options.fit.empty()) {
        result.fit = FitRequest{
            static_cast<std::int64_t>(
                std::llround(valueOf(options.fit, kFitSecondsRange) * SAMPLE_RATE)),
            options.fitFloor.empty() ? kFitFloorDefault : valueOf(options.fitFloor, kFitFloorRange),
            options.tailDb.empty() ? kTailDbDefault : valueOf(options.tailDb, kTailDbRange)};
    }
    return result;
}

// Starts from a copy of the edits shared by all files and adds only what depends on this sound,
// its trim. Without a threshold the copy comes back unchanged, and --snap-zero has no effect here.
ShapedEdits editsFor(const Sound& working, const Shaping& shaping) {
    ShapedEdits shaped{shaping.edits, false};
    if (shaping.silenceThresholdDbfs) {
        if (auto span = shaping::silenceTrim(working, *shaping.silenceThresholdDbfs)) {
            // The bounds are snapped before they are stored, so the trim in the edits is the final
            // one. Both ends may move.
            if (shaping.isSnapZero) {
                // On the sound as it will be written: DC removal moves where it passes zero.
                span =
                    shaping::snapSpan(working.samples, *span, 1, shaping::SnappedEnds::Both,
                                      shaping::writtenZero(working.samples, shaped.edits, *span));
            }
            shaped.edits = shaping::withTrim(shaped.edits, *span);
        } else {
            // No span was found, so the edits carry no new trim; the flag lets the caller warn
            // about it.
            shaped.isNothingAboveThreshold = true;
        }
    }
    return shaped;
}

// The path is used as a plain label, so a caller may add to it, as for "a.wav (slice 2)". With a
// threshold of -48 the text reads "a.wav (slice 2): no sample reaches -48 dBFS" and goes on to say
// that the sound stays whole.
std::string nothingAboveThresholdText(const std::string& path, double thresholdDbfs) {
    return path + ": no sample reaches " + numberText(thresholdDbfs) +
           " dBFS; the silence trim leaves the sound whole";
}

} // namespace zelk::cli
