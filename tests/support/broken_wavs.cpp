#include "broken_wavs.hpp"

#include "wav_fixture.hpp"

#include <string_view>

namespace zelktest {
namespace {

std::vector<std::uint8_t> withSamples(std::vector<std::uint8_t> header) {
    header.resize(header.size() + 100, 0);
    return header;
}

} // namespace

std::vector<BrokenWav> brokenWavs() {
    constexpr std::string_view kText =
        "Words, not a sound. Words, not a sound. Words, not a sound.";
    auto unknownTag = withSamples(handMadeWavHeader(1, 24000, 16, 100));
    unknownTag[20] = 0x34; // the format tag: 0x1234 is no format at all
    unknownTag[21] = 0x12;
    auto noData = handMadeWavHeader(1, 24000, 16, 100);
    noData.resize(36); // RIFF, WAVE and the format chunk; the data chunk is missing
    return {
        {"text", {kText.begin(), kText.end()}, "Format not recognised."},
        {"unknown_format_tag", unknownTag, "Error in WAV/W64/RF64 file. Malformed 'fmt ' chunk."},
        {"64_bit_integers", withSamples(handMadeWavHeader(1, 24000, 64, 100)),
         "File contains data in an unimplemented format."},
        {"no_data_chunk", noData, "Error in WAV file. No 'data' chunk marker."},
        {"no_channels", withSamples(handMadeWavHeader(0, 24000, 16, 100)),
         "Channel count is zero."},
    };
}

} // namespace zelktest
