/*
 * Builds two pieces of help text from the sound formats that are readable at run time: the footer,
 * and the hint of an argument that takes sound files. In the footer each sentence about formats is
 * wrapped as a paragraph of its own, and the fixed text follows unwrapped after a blank line.
 */
#include "help_footer.hpp"

#include "audio/sound_formats.hpp"

#include <sstream>

namespace zelk::cli {

namespace {

constexpr std::size_t kLineWidth = 92;

/// `text` cut at blanks into lines of at most kLineWidth columns, each indented by two spaces.
std::string indentedParagraph(const std::string& text) {
    std::istringstream words(text);
    std::string out;
    std::string line;
    std::string word;
    while (words >> word) {
        // The 2 is the indent and the 1 the blank before the word: a line of 80 characters still
        // takes a word of 9 (2 + 80 + 1 + 9 = 92), but not one of 10. A word too long for any line
        // is not split; it gets a line to itself.
        if (!line.empty() && 2 + line.size() + 1 + word.size() > kLineWidth) {
            out += "  " + line + '\n';
            line.clear();
        }
        line += line.empty() ? word : ' ' + word;
    }
    if (!line.empty()) {
        out += "  " + line + '\n';
    }
    return out;
}

} // namespace

std::string helpFooter() {
    std::string footer = "Sound files:\n";
    footer += indentedParagraph(
        readableFormatsText() +
        ". The extension names the format, in any letter case (WAV: .wav or .WAV only), and a "
        "file whose content is another format is refused. Lossless files give the same bank as "
        "WAV files of the same samples; Ogg Vorbis, Opus and MP3 files last as long as their "
        "decoding gives.");
    if (const std::string missing = unreadableFormatsText(); !missing.empty()) {
        footer += indentedParagraph("This build's libsndfile cannot read " + missing + ".");
    }
    footer += '\n';
    footer += kHelpFooterRest;
    return footer;
}

std::string soundFilesHint() {
    std::string hint;
    for (const SoundFormat* format : readableSoundFormats()) {
        for (std::string_view extension : format->extensions) {
            if (!hint.empty()) {
                hint += '|';
            }
            hint += "IN.";
            hint += extension;
        }
    }
    return hint;
}

} // namespace zelk::cli
