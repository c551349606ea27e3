#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

/// A kind of sound file the intake takes: the name a user knows it by, the extensions that
/// announce it and the libsndfile formats its content may hold. A file is taken only when its
/// content is the format its name announces, so that a renamed or mislabelled file is refused
/// with the reason rather than decoded as something its owner did not mean.
struct SoundFormat {
    std::string_view name;                    ///< "WAV", "FLAC", "MP3", ...
    std::string_view withArticle;             ///< "a WAV", "an MP3", for English texts
    std::vector<std::string_view> extensions; ///< without the dot, in lower case
    /// WAV keeps the rule it always had: exactly ".wav" or ".WAV". The others are taken in any
    /// letter case (".flac", ".Flac", ".FLAC").
    bool onlyLowerOrUpperCase = false;
    std::vector<int> containers; ///< libsndfile major formats (SF_FORMAT_TYPEMASK) it may hold
    /// libsndfile encodings (SF_FORMAT_SUBMASK) it may hold; empty for any.
    std::vector<int> encodings;
    bool lossless = true;
    /// Whether the header gives the exact length. An MP3 file's is an estimate from its
    /// bitrate unless an encoder's tag gives it, so only decoding tells its length.
    bool exactHeaderLength = true;
};

/// Every format the intake knows, WAV first, whether or not this program's libsndfile reads it.
const std::vector<SoundFormat>& knownSoundFormats();

/// The format that the final component of `path` announces by its extension (the text from
/// its last "." on, with something other than dots before that dot), or nullptr when it
/// announces none of knownSoundFormats().
const SoundFormat* soundFormatOfName(std::string_view path);

/// The format a file opened as sound is expected to hold: the one its name announces, WAV for a
/// name that announces none (a bank's sounds, a file the caller named itself).
const SoundFormat& expectedSoundFormat(std::string_view path);

/// The WAV entry of knownSoundFormats(), whose refusals keep their own kind (ErrorKind::NotWav).
const SoundFormat& wavFormat();

/// True when `path` is named as a sound file of a known format (soundFormatOfName).
bool hasSoundExtension(std::string_view path);

/// Whether the libsndfile this program runs with decodes `format`: its containers and encodings
/// are asked of the library itself, once, so that a build without MP3, say, is known as such.
bool canRead(const SoundFormat& format);

/// Whether `sndfileFormat` (SF_INFO::format of an opened file) is content of `format`.
bool holdsFormat(const SoundFormat& format, int sndfileFormat);

/// The known format whose content `sndfileFormat` is, or nullptr: the narrowest entry that
/// holds it (Opus, not the Ogg entry that also takes Opus).
const SoundFormat* soundFormatOfContent(int sndfileFormat);

/// The formats canRead() takes, in the order of knownSoundFormats().
std::vector<const SoundFormat*> readableSoundFormats();

/// "WAV (.wav), FLAC (.flac), AIFF (.aif .aiff), ...": the readable formats for a help text.
std::string readableFormatsText();

/// The known formats this program cannot read, as readableFormatsText words them; empty when
/// it reads them all.
std::string unreadableFormatsText();

/// "not a WAV file (it holds FLAC data)": why a file whose content is not the format its name
/// announces was refused; `held` names the content (a known format's name, or libsndfile's).
std::string formatMismatchText(const SoundFormat& expected, std::string_view held);

/// The two formats a refusal's text made by formatMismatchText names, so that a front-end can
/// word the same refusal in its own language.
struct FormatMismatch {
    std::string expected; ///< "WAV"
    std::string held;     ///< "FLAC"
};

/// The formats named by the formatMismatchText inside `text` (a refusal's whole text, which
/// starts with the path), or nullopt when it holds none.
std::optional<FormatMismatch> formatMismatchIn(std::string_view text);

/// File name patterns of the readable formats for a file dialog: "*.wav *.WAV *.flac *.FLAC
/// ...", each extension in lower and in upper case.
std::string readableNamePatterns();

} // namespace zelk
