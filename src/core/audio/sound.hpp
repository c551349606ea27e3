#pragma once

#include "limits.hpp"

#include <cstdint>
#include <vector>

namespace zelk {

/// A block of PCM audio as the core holds it: interleaved signed 16-bit samples with their
/// frame rate and channel count. `sampleWidth` is in bytes and is 2 for every sound the core
/// makes; it is kept so that the encoder can check the working-format contract.
struct Sound {
    std::vector<std::int16_t> samples;
    int frameRate = SAMPLE_RATE;
    int channels = 1;
    int sampleWidth = 2;

    std::int64_t frameCount() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
};

/// Multiplies every sample by 10^(dB/20), rounding to nearest and saturating to 16 bits.
void applyGain(Sound& sound, double dB);

} // namespace zelk
