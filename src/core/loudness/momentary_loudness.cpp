#include "loudness/momentary_loudness.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zelk::loudness {

namespace {

constexpr double kRate = 24000.0;
constexpr double kFullScale = 32768.0;
constexpr std::int64_t kBlocksPerWindow = kWindowFrames / kWindowStepFrames;

/// One second-order section, direct form I in double precision.
class Biquad {
  public:
    Biquad(double b0, double b1, double b2, double a1, double a2)
        : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}

    double step(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// The two filters of K-weighting, each derived for 24 kHz from its analogue prototype (centre
// frequency, gain and Q) by the bilinear transform with the frequency prewarped, so that the
// weighting is the standard's at every rate rather than its 48 kHz coefficients resampled.

/// The head's effect: a shelf of about +4 dB above 1.7 kHz.
Biquad headShelf() {
    const double f0 = 1681.974450955533;
    const double gainDb = 3.999843853973347;
    const double q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / kRate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

/// What the ear hardly hears: a high pass at about 38 Hz.
Biquad lowCut() {
    const double f0 = 38.13547087602444;
    const double q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / kRate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

} // namespace

std::optional<double> highestMomentaryLoudness(std::span<const std::int16_t> sound) {
    const auto frames = static_cast<std::int64_t>(sound.size());
    if (frames == 0) {
        return std::nullopt;
    }
    // One window starts in every block the sound reaches; the last of them ends three blocks
    // of silence later. Each window's energy is then the sum of its four blocks'.
    const std::int64_t windows = (frames + kWindowStepFrames - 1) / kWindowStepFrames;
    const std::int64_t blocks = windows + kBlocksPerWindow - 1;
    std::vector<double> blockEnergy(static_cast<std::size_t>(blocks), 0.0);
    Biquad shelf = headShelf();
    Biquad highPass = lowCut();
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::int64_t from = b * kWindowStepFrames;
        const std::int64_t soundEnd = std::clamp(frames - from, std::int64_t{0}, kWindowStepFrames);
        double energy = 0.0;
        for (std::int64_t k = 0; k < kWindowStepFrames; ++k) {
            const double x =
                k < soundEnd ? sound[static_cast<std::size_t>(from + k)] / kFullScale : 0.0;
            const double y = highPass.step(shelf.step(x));
            energy += y * y;
        }
        blockEnergy[static_cast<std::size_t>(b)] = energy;
    }
    double highest = 0.0;
    for (std::int64_t w = 0; w < windows; ++w) {
        double energy = 0.0;
        for (std::int64_t b = w; b < w + kBlocksPerWindow; ++b) {
            energy += blockEnergy[static_cast<std::size_t>(b)];
        }
        highest = std::max(highest, energy);
    }
    const double lufs = -0.691 + 10.0 * std::log10(highest / static_cast<double>(kWindowFrames));
    if (!(lufs >= kQuietestMeasurableLufs)) {
        return std::nullopt;
    }
    return lufs;
}

} // namespace zelk::loudness
