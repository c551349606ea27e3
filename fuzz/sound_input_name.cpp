#include "sound_input_name.hpp"

#include "audio/sound_formats.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace zelk::fuzz {

namespace {

bool startsWith(const std::uint8_t* data, std::size_t size, std::string_view magic) {
    return size >= magic.size() && std::memcmp(data, magic.data(), magic.size()) == 0;
}

/// Whether `text` occurs in the first `window` bytes: the Opus head packet follows the first
/// Ogg page's header, whose length depends on its segment table.
bool occursEarly(const std::uint8_t* data, std::size_t size, std::string_view text,
                 std::size_t window) {
    const auto* begin = reinterpret_cast<const char*>(data);
    const auto* end = begin + std::min(size, window);
    return std::search(begin, end, text.begin(), text.end()) != end;
}

/// Every extension of a known format, in lower and in upper case, then ones that announce
/// none: the names a mismatched file is tried under.
const std::vector<std::string>& namesToPickFrom() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const SoundFormat& format : knownSoundFormats()) {
            for (std::string_view extension : format.extensions) {
                std::string upper(extension);
                for (char& c : upper) {
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
                all.emplace_back(extension);
                all.push_back(upper);
            }
        }
        all.insert(all.end(), {"Wav", "mid", "bin", ""});
        return all;
    }();
    return names;
}

} // namespace

std::string extensionForInput(const std::uint8_t* data, std::size_t size) {
    // A Sony Wave64 file starts with the GUID of its "riff" chunk.
    static constexpr std::string_view kW64Riff{
        "riff\x2e\x91\xcf\x11\xa5\xd6\x28\xdb\x04\xc1\x00\x00", 16};
    if (startsWith(data, size, "fLaC")) {
        return "flac";
    }
    if (startsWith(data, size, "FORM")) {
        return "aiff";
    }
    if (startsWith(data, size, "caff")) {
        return "caf";
    }
    if (startsWith(data, size, kW64Riff)) {
        return "w64";
    }
    if (startsWith(data, size, "OggS")) {
        return occursEarly(data, size, "OpusHead", 300) ? "opus" : "ogg";
    }
    // An ID3 tag, or an MPEG audio frame's sync word (0xFFE or 0xFFF).
    if (startsWith(data, size, "ID3") ||
        (size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0)) {
        return "mp3";
    }
    const std::vector<std::string>& names = namesToPickFrom();
    return size == 0 ? names.front() : names[data[size - 1] % names.size()];
}

} // namespace zelk::fuzz
