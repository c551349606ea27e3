// Arbitrary bytes as a dropped WAV file: the intake's check (extension, header probe, full
// decode and conversion) and the loader the export uses must refuse or accept them with a
// zelk::Error at worst, never crash, hang or read out of bounds.
#include "sound_input.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Named with the extension the intake insists on for WAV content.
    zelk::fuzz::checkAndLoadAsSoundFile(data, size, "wav");
    return 0;
}
