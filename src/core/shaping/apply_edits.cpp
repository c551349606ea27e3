/*
 * Makes an edited sound from a working sound and a slot's edits. Both applyEdits overloads run
 * applySteps, which works on a copy of the kept frames and leaves its input alone. Full-scale
 * flags, when the caller asks for them, travel beside the samples and are raised again after each
 * step. editedFrameCount uses the same keptFrames and stretchedFrameCount as the sample path, so a
 * predicted length matches the real one.
 */
#include "shaping/apply_edits.hpp"

#include "limits.hpp"
#include "preview/sound_figures.hpp"
#include "shaping/time_stretch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace zelk::shaping {
namespace {

constexpr double kLowest = -32768.0;
constexpr double kHighest = 32767.0;
constexpr int kFramesPerMs = SAMPLE_RATE / 1000;

/// A computed sample back in 16 bits. std::round rounds halves away from zero, as every step
/// is defined to.
std::int16_t limitedRound(double value) {
    // Clamped before the cast, since converting a double outside the 16-bit range is undefined:
    // 40000.0 gives 32767 and -2.5 gives -3.
    return static_cast<std::int16_t>(std::clamp(std::round(value), kLowest, kHighest));
}

void removeDc(std::vector<std::int16_t>& x) {
    // An empty sound would divide 0 by 0 and make the mean NaN.
    if (x.empty()) {
        return;
    }
    // The sum is exact in 64 bits (and as a double: it stays far below 2^53).
    const std::int64_t sum = std::accumulate(x.begin(), x.end(), std::int64_t{0});
    const double mean = std::round(static_cast<double>(sum) / static_cast<double>(x.size()));
    for (std::int16_t& s : x) {
        s = limitedRound(s - mean);
    }
}

void scale(std::vector<std::int16_t>& x, double factor) {
    for (std::int16_t& s : x) {
        s = limitedRound(s * factor);
    }
}

int peakOf(const std::vector<std::int16_t>& x) {
    int peak = 0;
    for (const std::int16_t s : x) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

void applyLevel(std::vector<std::int16_t>& x, Level level, double dB) {
    switch (level) {
    case Level::Unchanged:
        return;
    case Level::Gain:
        scale(x, std::pow(10.0, dB / 20.0));
        return;
    case Level::Normalize:
        // A silent sound has no peak to bring anywhere.
        if (const int peak = peakOf(x); peak > 0) {
            // The peak is measured on the samples as they stand here, after any stretch. At 0 dB a
            // peak of 16384 gives a factor of 32767 / 16384, which lands on 32767, the highest
            // positive sample.
            scale(x, std::pow(10.0, dB / 20.0) * 32767.0 / peak);
        }
        return;
    }
}

/// The fades, the fade-in first: where they overlap, the fade-out scales the faded-in frames.
void applyFades(std::vector<std::int16_t>& x, double fadeInMs, double fadeOutMs) {
    const auto n = static_cast<std::int64_t>(x.size());
    // A fade longer than the sound ramps over all of it. With 4 frames the factors are 0, 1/4, 2/4
    // and 3/4; with 0 the loop never runs, so nothing divides by zero.
    const std::int64_t fadeIn = std::clamp<std::int64_t>(fadeFrames(fadeInMs), 0, n);
    for (std::int64_t k = 0; k < fadeIn; ++k) {
        auto& s = x[static_cast<std::size_t>(k)];
        s = limitedRound(static_cast<double>(s) * static_cast<double>(k) /
                         static_cast<double>(fadeIn));
    }
    const std::int64_t fadeOut = std::clamp<std::int64_t>(fadeFrames(fadeOutMs), 0, n);
    for (std::int64_t k = 0; k < fadeOut; ++k) {
        auto& s = x[static_cast<std::size_t>(n - 1 - k)];
        s = limitedRound(static_cast<double>(s) * static_cast<double>(k) /
                         static_cast<double>(fadeOut));
    }
}

/// The full-scale flags of frames stretched by `ratio` from `before` frames: each new frame
/// takes the flag of the frame it mostly comes from.
void stretchFlags(std::vector<bool>* fullScale, double ratio) {
    if (fullScale == nullptr) {
        return;
    }
    const std::vector<bool> before = std::move(*fullScale);
    const auto after = static_cast<std::size_t>(
        stretchedFrameCount(static_cast<std::int64_t>(before.size()), ratio));
    fullScale->assign(after, false);
    for (std::size_t k = 0; k < after && !before.empty(); ++k) {
        // At ratio 0.5 new frame 3 takes the flag of old frame 6, at ratio 2 that of old frame 1.
        const auto from = static_cast<std::size_t>(static_cast<double>(k) / ratio);
        (*fullScale)[k] = before[std::min(from, before.size() - 1)];
    }
}

/// Raises the flag of every frame of `x` at full scale now.
void markFullScale(const std::vector<std::int16_t>& x, std::vector<bool>* fullScale) {
    if (fullScale == nullptr) {
        return;
    }
    // Flags already present survive and are never lowered here, so a frame that was limited and
    // later faded stays flagged.
    fullScale->resize(x.size(), false);
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (preview::isFullScale(x[k])) {
            (*fullScale)[k] = true;
        }
    }
}

Sound applySteps(const Sound& working, const SoundEdits& edits, std::vector<bool>* fullScale) {
    if (fullScale != nullptr) {
        fullScale->clear();
    }
    if (edits.isEmpty()) {
        markFullScale(working.samples, fullScale);
        return working;
    }
    const KeptFrames kept = keptFrames(working.frameCount(), edits);
    Sound edited;
    edited.samples.assign(working.samples.begin() + kept.start, working.samples.begin() + kept.end);
    markFullScale(edited.samples, fullScale);
    if (edits.isRemoveDc) {
        removeDc(edited.samples);
        markFullScale(edited.samples, fullScale);
    }
    if (edits.stretch != 1.0) {
        edited.samples = stretchSamples(edited.samples, edits.stretch);
        // The flags must move in time before the next marking, whose resize alone would only cut
        // or pad them at the end.
        stretchFlags(fullScale, edits.stretch);
        markFullScale(edited.samples, fullScale);
    }
    applyLevel(edited.samples, edits.level, edits.levelDb);
    markFullScale(edited.samples, fullScale);
    applyFades(edited.samples, edits.fadeInMs, edits.fadeOutMs);
    markFullScale(edited.samples, fullScale);
    return edited;
}

} // namespace

KeptFrames keptFrames(std::int64_t frames, const SoundEdits& edits) {
    // The end is settled first because it bounds the start: for 1000 frames, a trim of [1200,
    // kSoundEnd) becomes the empty [1000, 1000), never a negative count.
    const std::int64_t end = std::clamp<std::int64_t>(edits.trimEnd, 0, frames);
    const std::int64_t start = std::clamp<std::int64_t>(edits.trimStart, 0, end);
    return {start, end};
}

std::int64_t editedFrameCount(std::int64_t frames, const SoundEdits& edits) {
    // Only the trim and the stretch change the length: 1000 kept frames at 0.8 give 800.
    return stretchedFrameCount(keptFrames(frames, edits).count(), edits.stretch);
}

std::int64_t fadeFrames(double ms) {
    return static_cast<std::int64_t>(std::round(ms * kFramesPerMs));
}

Sound applyEdits(const Sound& working, const SoundEdits& edits) {
    return applySteps(working, edits, nullptr);
}

Sound applyEdits(const Sound& working, const SoundEdits& edits, std::vector<bool>& fullScale) {
    return applySteps(working, edits, &fullScale);
}

std::vector<std::uint8_t> trimmedCodes(const std::vector<std::uint8_t>& codes,
                                       const SoundEdits& edits) {
    // One code counts as one frame here, so the trim indexes the codes directly.
    const KeptFrames kept = keptFrames(static_cast<std::int64_t>(codes.size()), edits);
    return {codes.begin() + kept.start, codes.begin() + kept.end};
}

} // namespace zelk::shaping
