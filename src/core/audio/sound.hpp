#pragma once

#include "limits.hpp"

#include <cstdint>
#include <vector>

namespace zelk {

/// A sound as the core holds it: always in the working format (24,000 Hz, one channel, signed
/// 16-bit), which every loader converts to, so rate, channels and width are not stored.
struct Sound {
    std::vector<std::int16_t> samples;

    std::int64_t frameCount() const { return static_cast<std::int64_t>(samples.size()); }
};

/// Multiplies every sample by 10^(dB/20), rounding to nearest and saturating to 16 bits.
void applyGain(Sound& sound, double dB);

} // namespace zelk
