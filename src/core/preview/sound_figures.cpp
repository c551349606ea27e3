/*
 * Measures finished sample arrays in plain passes, with no state kept between calls: peak,
 * full-scale count and signal-to-noise ratio in soundFigures, and a count merged over several
 * stages in clippedSamples.
 */
#include "preview/sound_figures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zelk::preview {

namespace {

constexpr double kFullScale = 32768.0;

std::int64_t countFullScale(std::span<const std::int16_t> samples) {
    return std::count_if(samples.begin(), samples.end(), isFullScale);
}

} // namespace

SoundFigures soundFigures(std::span<const std::int16_t> sound, std::span<const std::int16_t> held,
                          std::span<const std::int16_t> clipSource) {
    SoundFigures figures;
    figures.frames = static_cast<std::int64_t>(sound.size());

    int peak = 0;
    double signal = 0.0;
    for (const std::int16_t s : sound) {
        // Taken as int because the magnitude of −32,768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(int{s}));
        signal += static_cast<double>(s) * s;
    }
    figures.peak = peak;
    // A peak of 16,384 gives 20·log10(0.5), about −6.02 dBFS; zero is kept away from the
    // logarithm.
    figures.peakDbfs =
        peak > 0 ? 20.0 * std::log10(peak / kFullScale) : -std::numeric_limits<double>::infinity();
    figures.clippedSamples = countFullScale(clipSource.empty() ? sound : clipSource);

    // A held sound of another length cannot be compared sample by sample, so it leaves the ratio
    // unset.
    if (!held.empty() && held.size() == sound.size() && signal > 0.0) {
        double noise = 0.0;
        for (std::size_t i = 0; i < sound.size(); ++i) {
            const double d = static_cast<double>(held[i]) - sound[i];
            noise += d * d;
        }
        // A constant 1,000 held as 1,010 gives 10·log10(1,000,000 / 100) = 40 dB.
        figures.snrDb = noise > 0.0 ? 10.0 * std::log10(signal / noise)
                                    : std::numeric_limits<double>::infinity();
    }
    return figures;
}

std::int64_t clippedSamples(const std::vector<bool>& limitedBefore,
                            std::span<const std::int16_t> beforeGain,
                            std::span<const std::int16_t> afterGain) {
    std::int64_t count = 0;
    for (std::size_t k = 0; k < beforeGain.size(); ++k) {
        // Joined with "or", so a sample limited at several stages counts once; the size checks let
        // either companion array be empty or shorter.
        const bool limited = (k < limitedBefore.size() && limitedBefore[k]) ||
                             isFullScale(beforeGain[k]) ||
                             (k < afterGain.size() && isFullScale(afterGain[k]));
        count += limited ? 1 : 0;
    }
    return count;
}

} // namespace zelk::preview
