#include "zelklib/ulaw.hpp"

#include <cmath>

namespace zelklib::ulaw {

double sign(double x) {
    if (x == 0.0) {
        return 0.0;
    }
    return x / std::fabs(x);
}

// std::nearbyint rounds in the current mode, which is round-half-to-even unless someone
// changed it; std::round would send halves away from zero and give other codes.

int convU14ToUlaw(int input, double var_u) {
    const double s = (input - 8192) / 8192.0;
    const double d = std::log(1.0 + var_u);
    const double n = std::log(1.0 + var_u * std::fabs(s));
    const double v = (sign(s) * n) / d;
    if (input == 0) {
        return -64;
    }
    return static_cast<int>(std::nearbyint(v * 63.0));
}

int convUlawToI14(int input, double var_u) {
    const double y = (input - 64) / 63.0;
    const double f = (sign(y) * (std::pow(1.0 + var_u, std::fabs(y)) - 1.0)) / var_u;
    if (input == 0) {
        return -8192;
    }
    return static_cast<int>(std::nearbyint(f * 8191.0));
}

std::uint8_t encodeSample(std::int16_t x) {
    return static_cast<std::uint8_t>(convU14ToUlaw(u14OfSample(x), kMu) + kZeroCode);
}

std::int16_t decodeCode(std::uint8_t code) {
    // 16-bit samples are 14-bit values times 4, the step the encoder divides by.
    return static_cast<std::int16_t>(convUlawToI14(code & 0x7F, kMu) * 4);
}

} // namespace zelklib::ulaw
