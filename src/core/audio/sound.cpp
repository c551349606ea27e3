/*
 * Scales samples in place, in double precision.
 */
#include "audio/sound.hpp"

#include <cmath>
#include <limits>

namespace zelk {

void applyGain(Sound& sound, double dB) {
    const double factor = std::pow(10.0, dB / 20.0);
    constexpr double lo = std::numeric_limits<std::int16_t>::min();
    constexpr double hi = std::numeric_limits<std::int16_t>::max();
    for (std::int16_t& s : sound.samples) {
        const double v = std::nearbyint(s * factor);
        // Clamped before the cast, which is undefined out of range: at +6 dB, 20000 becomes 39905,
        // stored as 32767.
        s = static_cast<std::int16_t>(v < lo ? lo : (v > hi ? hi : v));
    }
}

} // namespace zelk
