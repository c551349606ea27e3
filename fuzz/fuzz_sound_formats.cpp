// Arbitrary bytes as a dropped sound file of any format the intake takes (FLAC, AIFF, CAF, W64,
// Ogg Vorbis, Opus, MP3 and WAV), named by what the bytes start like so that each format's
// decoder is reached, and under a mismatched name otherwise. The same properties as for WAV:
// refused or accepted with a zelk::Error at worst, intake and export agreeing.
#include "sound_input.hpp"
#include "sound_input_name.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zelk::fuzz::checkAndLoadAsSoundFile(data, size, zelk::fuzz::extensionForInput(data, size));
    return 0;
}
