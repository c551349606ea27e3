/*
 * Turns the text of the slicing options into a slicing rule, and that rule into one set of edits
 * per slice of a decoded sound. The mistake functions and sliceRuleOf read values through the same
 * parsers, so a text that passes its check also parses when the rule is built. sliceEditsFor then
 * works from the finished rule: it cuts the sound, narrows each slice to its sound if asked, and
 * returns the edits in slice order without changing the samples.
 */
#include "build_slicing.hpp"

#include "shaping/silence_trim.hpp"
#include "shaping/zero_crossing.hpp"
#include "slicing/onset_detector.hpp"

#include <charconv>
#include <string_view>

namespace zelk::cli {
namespace {

// to_chars without a precision gives the shortest text that reads back as the same double,
// whatever the locale, so 0.5 prints as "0.5". That form fits well within 32 characters.
std::string numberText(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

// Accepts a number only if it takes up the whole text: "4.5" read as an int stops at ".5" and
// yields nothing, as do empty text and a value too large for the type.
template <typename Number> std::optional<Number> wholeNumber(std::string_view text) {
    // A '+' as the other options take it.
    if (!text.empty() && text.front() == '+') {
        // from_chars does not accept a leading '+', so it is dropped first.
        text.remove_prefix(1);
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

struct Beats {
    double bpm;
    int note;
};

std::optional<Beats> beatsOf(const std::string& text) {
    const auto colon = text.find(':');
    const std::string_view whole(text);
    // Without a colon, substr(0, npos) takes the whole text. "120:8" gives 120 here and 8 below,
    // while "120:" is refused because its note is empty.
    const auto bpm = wholeNumber<double>(whole.substr(0, colon));
    if (!bpm || !slicing::kSliceBpmRange.contains(*bpm)) {
        return std::nullopt;
    }
    int note = slicing::kSliceNoteDefault;
    if (colon != std::string::npos) {
        const auto given = wholeNumber<int>(whole.substr(colon + 1));
        if (!given || !slicing::isSliceNote(*given)) {
            return std::nullopt;
        }
        note = *given;
    }
    return Beats{*bpm, note};
}

/// The ends of `narrowed` moved to zero crossings where they stay inside `slice`, so that a
/// slice never reaches into its neighbour's frames.
shaping::FrameSpan snappedInside(const Sound& working, const shaping::FrameSpan& narrowed,
                                 const shaping::FrameSpan& slice) {
    // Each end falls back on its own. With a slice of 100 to 200 narrowed to 103 to 190, a snap to
    // 98 and 195 gives 103 to 195.
    shaping::FrameSpan snapped = shaping::snapSpan(working.samples, narrowed);
    if (snapped.start < slice.start) {
        snapped.start = narrowed.start;
    }
    if (snapped.end > slice.end) {
        snapped.end = narrowed.end;
    }
    // Two ends may snap to the same crossing; the unsnapped span is kept rather than an empty one.
    return snapped.end > snapped.start ? snapped : narrowed;
}

} // namespace

std::string sliceOnsetsHelp() {
    return "Cut each sound file at its hits, one sound per hit. Every 1 ms the level of the last "
           "5 ms (RMS, dBFS) is measured; a hit begins where it is at least -60 dBFS and has "
           "risen by DB or more (from " +
           numberText(slicing::kOnsetRiseDbRange.min) + " to " +
           numberText(slicing::kOnsetRiseDbRange.max) + " dB, default " +
           numberText(slicing::kOnsetRiseDbDefault) +
           "; fewer dB find softer hits) above the loudest level of the 20 ms before those 5 ms. "
           "Each slice starts 5 ms before its hit, no two within 30 ms; what lies before the "
           "first hit is a slice of its own only if a sample there reaches -60 dBFS";
}

std::string sliceCountHelp() {
    // For example, 10 frames in 3 parts start at frames 0, 3 and 7.
    return "Cut each sound file into N equal parts (from " +
           std::to_string(slicing::kSliceCountMin) + " to " +
           std::to_string(slicing::kSliceCountMax) +
           "): part k starts at frame round(k * length / N)";
}

std::string sliceBeatsHelp() {
    // For example, 120 BPM with NOTE 8 puts a cut every 24000 * 60 / 120 * 4 / 8 = 6000 frames.
    return "Cut each sound file on a beat grid of 1/NOTE notes at BPM quarter notes a minute "
           "(BPM from " +
           numberText(slicing::kSliceBpmRange.min) + " to " +
           numberText(slicing::kSliceBpmRange.max) +
           ", NOTE 4, 8, 16 or 32, default 4), cut k at frame round(k * 24000 * 60 / BPM * 4 / "
           "NOTE); the last part ends with the sound";
}

std::string sliceBeatsMistake(const std::string& text) {
    if (beatsOf(text)) {
        return {};
    }
    return "\"" + text + "\" is not BPM[:NOTE] with BPM from " +
           numberText(slicing::kSliceBpmRange.min) + " to " +
           numberText(slicing::kSliceBpmRange.max) + " and NOTE 4, 8, 16 or 32";
}

std::string sliceCountMistake(const std::string& text) {
    const auto count = wholeNumber<int>(text);
    if (count && *count >= slicing::kSliceCountMin && *count <= slicing::kSliceCountMax) {
        return {};
    }
    return "\"" + text + "\" is not a count from " + std::to_string(slicing::kSliceCountMin) +
           " to " + std::to_string(slicing::kSliceCountMax);
}

// The first option set wins, in the order onsets, count, beats. Each value() throws on text that
// does not parse, so the checks must come first.
std::optional<slicing::SliceRule> sliceRuleOf(const ShapingOptions& options) {
    slicing::SliceRule rule;
    if (!options.sliceOnsets.empty()) {
        rule.method = slicing::SliceMethod::Onsets;
        rule.riseDb = wholeNumber<double>(options.sliceOnsets).value();
        return rule;
    }
    if (!options.sliceCount.empty()) {
        rule.method = slicing::SliceMethod::Count;
        rule.count = wholeNumber<int>(options.sliceCount).value();
        return rule;
    }
    if (!options.sliceBeats.empty()) {
        const Beats beats = beatsOf(options.sliceBeats).value();
        rule.method = slicing::SliceMethod::Beats;
        rule.bpm = beats.bpm;
        rule.note = beats.note;
        return rule;
    }
    return std::nullopt;
}

std::vector<ShapedEdits> sliceEditsFor(const Sound& working, const Shaping& shaping) {
    const shaping::FrameSpan whole{0, working.frameCount()};
    const std::vector<shaping::FrameSpan> slices = slicing::slicesOf(
        slicing::sliceBoundaries(working.samples, whole, *shaping.slicing, shaping.isSnapZero));
    std::vector<ShapedEdits> shaped;
    shaped.reserve(slices.size());
    for (const shaping::FrameSpan& slice : slices) {
        // The slice is set as the trim first, because the silence trim below starts from these
        // edits.
        ShapedEdits one{shaping::withTrim(shaping.edits, slice), false};
        if (shaping.silenceThresholdDbfs) {
            if (auto span =
                    shaping::silenceTrimWithin(working, one.edits, *shaping.silenceThresholdDbfs)) {
                if (shaping.isSnapZero) {
                    span = snappedInside(working, *span, slice);
                }
                one.edits = shaping::withTrim(one.edits, *span);
            } else {
                // A slice with nothing above the threshold stays in the list at its full length,
                // so the result still has one entry per slice.
                one.isNothingAboveThreshold = true;
            }
        }
        shaped.push_back(one);
    }
    return shaped;
}

std::string tooManySlicesText(const std::string& path, std::size_t slices) {
    return path + ": too many files: its " + std::to_string(slices) +
           " slices would take the bank past 32 sounds";
}

} // namespace zelk::cli
