/*
 * Keeps one table of sound formats and answers from it which format a file name announces, which
 * one given content belongs to, and which ones the linked libsndfile can read. Names are matched
 * by extension and content by libsndfile's format bits, so the two answers for one file can
 * differ. One function words such a difference as text and another parses that text back. The
 * table and the library's own lists are built on first use and then shared, so pointers to entries
 * stay valid between calls.
 */
#include "audio/sound_formats.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <sndfile.h>

namespace zelk {

namespace {

/// The extension of the final component of `path` without its dot, or an empty view: a
/// leading run of dots is part of the name, not an extension (".wav", "..flac").
std::string_view extensionOf(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // Requires a character other than a dot before the last dot: "a.wav" has one at 0, before the
    // dot at 1, while in "..flac" the first is at 2, after the dot at 1. A name of dots alone
    // gives npos and is refused too.
    if (dot == std::string_view::npos || name.find_first_not_of('.') >= dot) {
        return {};
    }
    return name.substr(dot + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter for bytes above 127: a negative char passed to tolower is
               // undefined behaviour.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

bool announces(const SoundFormat& format, std::string_view extension) {
    return std::any_of(
        format.extensions.begin(), format.extensions.end(), [&](std::string_view known) {
            // With the flag set, "wav" and "WAV" match but "Wav" does not.
            return format.onlyLowerOrUpperCase ? extension == known || extension == upperCase(known)
                                               : equalsIgnoringCase(extension, known);
        });
}

/// What this program's libsndfile decodes: its major formats and its encodings, as it lists
/// them itself.
struct LibraryFormats {
    std::set<int> containers;
    std::set<int> encodings;
};

/// The formats libsndfile lists through `countCommand` and `itemCommand` (its majors or its
/// encodings), each masked with `mask`.
std::set<int> listedFormats(int countCommand, int itemCommand, int mask) {
    std::set<int> listed;
    // Stays zero if the command fails, which leaves the set empty and so every format unreadable.
    int count = 0;
    sf_command(nullptr, countCommand, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        // The field carries the index in and the format value out, so it is set afresh for each
        // query.
        info.format = i;
        if (sf_command(nullptr, itemCommand, &info, sizeof info) == 0) {
            listed.insert(info.format & mask);
        }
    }
    return listed;
}

const LibraryFormats& libraryFormats() {
    // The library is asked once, on the first call; later calls share the result.
    static const LibraryFormats formats{
        listedFormats(SFC_GET_FORMAT_MAJOR_COUNT, SFC_GET_FORMAT_MAJOR, SF_FORMAT_TYPEMASK),
        listedFormats(SFC_GET_FORMAT_SUBTYPE_COUNT, SFC_GET_FORMAT_SUBTYPE, SF_FORMAT_SUBMASK)};
    return formats;
}

// Lists the formats whose readability equals `readable`, in table order, such as "FLAC (.flac),
// AIFF (.aif .aiff)". Empty when none qualifies.
std::string formatsText(bool readable) {
    std::string text;
    for (const SoundFormat& format : knownSoundFormats()) {
        if (canRead(format) != readable) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += format.name;
        text += " (";
        for (std::size_t i = 0; i < format.extensions.size(); ++i) {
            text += i == 0 ? "." : " .";
            text += format.extensions[i];
        }
        text += ')';
    }
    return text;
}

} // namespace

const std::vector<SoundFormat>& knownSoundFormats() {
    // Order matters: wavFormat takes the first entry, and soundFormatOfContent searches from the
    // back, so Opus must stay after the broader Ogg entry. An empty encodings list accepts any
    // encoding. Entries are also compared by address, so callers must hold references to these and
    // not copies.
    static const std::vector<SoundFormat> formats = {
        {"WAV", "a WAV", {"wav"}, true, {SF_FORMAT_WAV, SF_FORMAT_WAVEX, SF_FORMAT_RF64}, {}, true},
        {"FLAC", "a FLAC", {"flac"}, false, {SF_FORMAT_FLAC}, {}, true},
        {"AIFF", "an AIFF", {"aif", "aiff"}, false, {SF_FORMAT_AIFF}, {}, true},
        {"CAF", "a CAF", {"caf"}, false, {SF_FORMAT_CAF}, {}, true},
        {"W64", "a W64", {"w64"}, false, {SF_FORMAT_W64}, {}, true},
        // An Ogg file may carry Opus as well as Vorbis; both are what its name announces.
        {"Ogg Vorbis",
         "an Ogg Vorbis",
         {"ogg", "oga"},
         false,
         {SF_FORMAT_OGG},
         {SF_FORMAT_VORBIS, SF_FORMAT_OPUS},
         false},
        {"Opus", "an Opus", {"opus"}, false, {SF_FORMAT_OGG}, {SF_FORMAT_OPUS}, false},
        {"MP3",
         "an MP3",
         {"mp3"},
         false,
         {SF_FORMAT_MPEG},
         {SF_FORMAT_MPEG_LAYER_III},
         false,
         false},
    };
    return formats;
}

const SoundFormat* soundFormatOfName(std::string_view path) {
    const std::string_view extension = extensionOf(path);
    if (extension.empty()) {
        return nullptr;
    }
    for (const SoundFormat& format : knownSoundFormats()) {
        if (announces(format, extension)) {
            return &format;
        }
    }
    return nullptr;
}

const SoundFormat& expectedSoundFormat(std::string_view path) {
    const SoundFormat* named = soundFormatOfName(path);
    // A name without a known extension, or with one like ".Wav" that the table rejects, is treated
    // as WAV.
    return named != nullptr ? *named : wavFormat();
}

const SoundFormat& wavFormat() {
    return knownSoundFormats().front();
}

bool hasSoundExtension(std::string_view path) {
    return soundFormatOfName(path) != nullptr;
}

bool canRead(const SoundFormat& format) {
    const LibraryFormats& library = libraryFormats();
    // One listed container is enough, and likewise one encoding below: an Ogg entry counts as
    // readable if the library has Vorbis but no Opus.
    const bool container =
        std::any_of(format.containers.begin(), format.containers.end(),
                    [&](int major) { return library.containers.count(major) != 0; });
    const bool encoding = format.encodings.empty() ||
                          std::any_of(format.encodings.begin(), format.encodings.end(),
                                      [&](int sub) { return library.encodings.count(sub) != 0; });
    return container && encoding;
}

bool holdsFormat(const SoundFormat& format, int sndfileFormat) {
    // The masks drop the byte-order bits, so a file's endianness never affects the match.
    const int major = sndfileFormat & SF_FORMAT_TYPEMASK;
    const int sub = sndfileFormat & SF_FORMAT_SUBMASK;
    const bool container = std::find(format.containers.begin(), format.containers.end(), major) !=
                           format.containers.end();
    const bool encoding =
        format.encodings.empty() ||
        std::find(format.encodings.begin(), format.encodings.end(), sub) != format.encodings.end();
    return container && encoding;
}

const SoundFormat* soundFormatOfContent(int sndfileFormat) {
    // Later entries are narrower where two hold the same content.
    const std::vector<SoundFormat>& formats = knownSoundFormats();
    // Ogg content with Opus fits both the Opus and the Ogg Vorbis entry; going backwards finds
    // Opus first. With Vorbis inside, the Opus entry fails and the search goes on to Ogg Vorbis.
    for (auto format = formats.rbegin(); format != formats.rend(); ++format) {
        if (holdsFormat(*format, sndfileFormat)) {
            return &*format;
        }
    }
    return nullptr;
}

// The pointers refer to entries of the shared table, so the caller owns only the vector.
std::vector<const SoundFormat*> readableSoundFormats() {
    std::vector<const SoundFormat*> readable;
    for (const SoundFormat& format : knownSoundFormats()) {
        if (canRead(format)) {
            readable.push_back(&format);
        }
    }
    return readable;
}

std::string readableFormatsText() {
    return formatsText(true);
}

std::string unreadableFormatsText() {
    return formatsText(false);
}

// formatMismatchIn matches this wording piece by piece, so the two must change together.
std::string formatMismatchText(const SoundFormat& expected, std::string_view held) {
    return "not " + std::string(expected.withArticle) + " file (it holds " + std::string(held) +
           " data)";
}

std::optional<FormatMismatch> formatMismatchIn(std::string_view text) {
    // The path before it may hold anything, so the text is matched from its end.
    constexpr std::string_view kHoldsOpen = " file (it holds ";
    constexpr std::string_view kHoldsClose = " data)";
    // The size test comes first because the subtraction would otherwise wrap around for a short
    // text.
    if (text.size() < kHoldsClose.size() ||
        text.substr(text.size() - kHoldsClose.size()) != kHoldsClose) {
        return std::nullopt;
    }
    // The last occurrence is taken, since a path may itself contain the same words.
    const auto open = text.rfind(kHoldsOpen);
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view held = text.substr(
        open + kHoldsOpen.size(), text.size() - kHoldsClose.size() - open - kHoldsOpen.size());
    for (const SoundFormat& format : knownSoundFormats()) {
        // The lead includes the colon that follows the path, so the bare result of
        // formatMismatchText is not recognised. "x.wav: not a WAV file (it holds FLAC data)"
        // yields WAV and FLAC.
        const std::string lead = ": not " + std::string(format.withArticle);
        if (open >= lead.size() && text.substr(open - lead.size(), lead.size()) == lead) {
            return FormatMismatch{std::string(format.name), std::string(held)};
        }
    }
    return std::nullopt;
}

std::string readableNamePatterns() {
    std::string patterns;
    for (const SoundFormat* format : readableSoundFormats()) {
        for (std::string_view extension : format->extensions) {
            // Each extension appears in both cases, as in "*.wav *.WAV", for matchers that
            // distinguish case; mixed spellings such as "*.Flac" are not listed although
            // soundFormatOfName accepts them.
            for (const std::string& written : {std::string(extension), upperCase(extension)}) {
                if (!patterns.empty()) {
                    patterns += ' ';
                }
                patterns += "*.";
                patterns += written;
            }
        }
    }
    return patterns;
}

} // namespace zelk
