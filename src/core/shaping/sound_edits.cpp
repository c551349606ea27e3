/*
 * Describes a slot's edits as short English phrases, in the order applySteps carries them out.
 * editsInWords compares the fields with their defaults, skips what is not set, and leaves the
 * numbers to two formatting helpers.
 */
#include "shaping/sound_edits.hpp"

#include "limits.hpp"

#include <charconv>

namespace zelk::shaping {
namespace {

// Numbers are formatted apart from any locale: a window's toolkit may set one with a decimal
// comma.

/// The shortest text that reads back as `value` ("10", "2.5"), with a '+' before a positive
/// one when `isSigned`.
std::string shortestText(double value, bool isSigned = false) {
    // The shortest form of a double takes far fewer than 64 characters, so the error code of
    // to_chars is not checked.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string result(text, end);
    return isSigned && value > 0 ? "+" + result : result;
}

std::string threeDecimalSeconds(std::int64_t frames) {
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, static_cast<double>(frames) / SAMPLE_RATE,
                      std::chars_format::fixed, 3)
            .ptr;
    return {text, end};
}

} // namespace

std::vector<std::string> editsInWords(const SoundEdits& edits) {
    std::vector<std::string> words;
    if (edits.isTrimmed()) {
        // An open end is left out, as kSoundEnd would print as a meaningless time: a start of 2880
        // frames at 24,000 Hz reads "trim from 0.120 s".
        words.push_back(edits.trimEnd == kSoundEnd
                            ? "trim from " + threeDecimalSeconds(edits.trimStart) + " s"
                            : "trim to " + threeDecimalSeconds(edits.trimStart) + "-" +
                                  threeDecimalSeconds(edits.trimEnd) + " s");
    }
    if (edits.isRemoveDc) {
        words.emplace_back("remove DC");
    }
    if (edits.stretch != 1.0) {
        words.push_back("stretch to " + shortestText(edits.stretch));
    }
    switch (edits.level) {
    case Level::Unchanged:
        break;
    case Level::Gain:
        // The sign marks a relative change: 3 reads "gain +3 dB", while a normalization's target,
        // being absolute, gets no '+'.
        words.push_back("gain " + shortestText(edits.levelDb, true) + " dB");
        break;
    case Level::Normalize:
        words.push_back("normalize to " + shortestText(edits.levelDb) + " dBFS");
        break;
    }
    if (edits.fadeInMs != 0.0) {
        words.push_back("fade in " + shortestText(edits.fadeInMs) + " ms");
    }
    if (edits.fadeOutMs != 0.0) {
        words.push_back("fade out " + shortestText(edits.fadeOutMs) + " ms");
    }
    return words;
}

} // namespace zelk::shaping
