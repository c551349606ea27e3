#include "slicing/onset_detector.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelk::slicing {
namespace {

/// The level is measured once a millisecond…
constexpr std::int64_t kBlockFrames = 24;
/// …over the last 5 ms…
constexpr std::int64_t kWindowBlocks = 5;
/// …and compared with the loudest of the 20 ms before that window.
constexpr std::int64_t kReferenceBlocks = 20;
/// How far above the earlier level the millisecond that holds the hit stands.
constexpr double kHitBlockRiseDb = 3.0;
/// Below any level a 16-bit sample can make; stands for digital silence, so that log10 never
/// sees 0 and a hit out of silence still has a finite rise.
constexpr double kSilenceDb = -120.0;

double levelDb(double sumOfSquares, std::int64_t frames) {
    const double fullScale = 32768.0 * 32768.0;
    const double mean = sumOfSquares / static_cast<double>(frames) / fullScale;
    return mean > 0.0 ? std::max(kSilenceDb, 10.0 * std::log10(mean)) : kSilenceDb;
}

/// The sum of squares of each millisecond of `kept`, the last one possibly short.
std::vector<double> blockEnergies(std::span<const std::int16_t> x, const shaping::FrameSpan& kept) {
    const std::int64_t frames = kept.end - kept.start;
    std::vector<double> energies(
        static_cast<std::size_t>((frames + kBlockFrames - 1) / kBlockFrames));
    for (std::int64_t f = kept.start; f < kept.end; ++f) {
        const double s = x[static_cast<std::size_t>(f)];
        energies[static_cast<std::size_t>((f - kept.start) / kBlockFrames)] += s * s;
    }
    return energies;
}

} // namespace

std::vector<std::int64_t> onsetFrames(std::span<const std::int16_t> x,
                                      const shaping::FrameSpan& kept, double riseDb) {
    const std::vector<double> energies = blockEnergies(x, kept);
    const auto blocks = static_cast<std::int64_t>(energies.size());
    std::vector<double> blockLevel(energies.size());
    std::vector<double> windowLevel(energies.size());
    double windowSum = 0.0;
    for (std::int64_t j = 0; j < blocks; ++j) {
        const auto at = static_cast<std::size_t>(j);
        blockLevel[at] = levelDb(energies[at], kBlockFrames);
        windowSum += energies[at];
        if (j >= kWindowBlocks) {
            windowSum -= energies[static_cast<std::size_t>(j - kWindowBlocks)];
        }
        // A running sum drifts by rounding; a window of pure silence must read as silence.
        windowSum = std::max(windowSum, 0.0);
        windowLevel[at] = levelDb(windowSum, kWindowBlocks * kBlockFrames);
    }
    const auto windowAt = [&](std::int64_t j) {
        return j < 0 ? kSilenceDb : windowLevel[static_cast<std::size_t>(j)];
    };

    std::vector<std::int64_t> hits;
    std::int64_t lastStart = 0;
    bool isArmed = true;
    for (std::int64_t j = 0; j < blocks; ++j) {
        // The 20 ms of windows that end where the current window begins.
        double before = kSilenceDb;
        for (std::int64_t k = j - kWindowBlocks - kReferenceBlocks + 1; k <= j - kWindowBlocks;
             ++k) {
            before = std::max(before, windowAt(k));
        }
        const double level = windowLevel[static_cast<std::size_t>(j)];
        const bool isRising = level - before >= riseDb;
        if (!isArmed) {
            isArmed = !isRising;
            continue;
        }
        if (!isRising || level < kOnsetFloorDbfs) {
            continue;
        }
        isArmed = false;
        std::int64_t hitBlock = std::max<std::int64_t>(0, j - kWindowBlocks + 1);
        while (hitBlock < j &&
               blockLevel[static_cast<std::size_t>(hitBlock)] < before + kHitBlockRiseDb) {
            ++hitBlock;
        }
        const std::int64_t hit = kept.start + hitBlock * kBlockFrames;
        const std::int64_t start = std::max(kept.start, hit - kOnsetPreRollFrames);
        if (!hits.empty() && start - lastStart < kOnsetMinGapFrames) {
            continue;
        }
        hits.push_back(hit);
        lastStart = start;
    }
    return hits;
}

std::vector<std::int64_t> onsetBoundaries(std::span<const std::int16_t> x,
                                          const shaping::FrameSpan& kept, double riseDb) {
    std::vector<std::int64_t> boundaries;
    for (const std::int64_t hit : onsetFrames(x, kept, riseDb)) {
        boundaries.push_back(std::max(kept.start, hit - kOnsetPreRollFrames));
    }
    if (boundaries.empty() || boundaries.front() > kept.start) {
        const double floor = shaping::silenceThreshold(kOnsetFloorDbfs);
        const auto first = x.begin() + kept.start;
        const auto last = x.begin() + (boundaries.empty() ? kept.end : boundaries.front());
        const bool isSoundBefore = std::any_of(first, last, [floor](std::int16_t s) {
            return std::abs(static_cast<int>(s)) >= floor;
        });
        // With no hit at all the sound stays one slice, silent or not: slicing never empties
        // a slot.
        if (isSoundBefore || boundaries.empty()) {
            boundaries.insert(boundaries.begin(), kept.start);
        }
    }
    boundaries.push_back(kept.end);
    return boundaries;
}

} // namespace zelk::slicing
