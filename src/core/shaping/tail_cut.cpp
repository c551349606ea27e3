/*
 * Finds where the kept part of a sound last reaches a level relative to its own peak, and returns
 * edits that end there with a fade-out.
 */
#include "shaping/tail_cut.hpp"

#include "shaping/apply_edits.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelk::shaping {

std::optional<SoundEdits> tailCut(const Sound& sound, const SoundEdits& edits, double tailDb) {
    const KeptFrames kept = keptFrames(sound.frameCount(), edits);
    const auto magnitude = [&](std::int64_t frame) {
        return std::abs(static_cast<int>(sound.samples[static_cast<std::size_t>(frame)]));
    };
    int peak = 0;
    for (std::int64_t k = kept.start; k < kept.end; ++k) {
        peak = std::max(peak, magnitude(k));
    }
    if (peak == 0) {
        return std::nullopt;
    }
    // A peak of 10000 at -50 dB gives about 31.6, so a final frame of 32 stays and one of 31 goes.
    const double level = peak * std::pow(10.0, tailDb / 20.0);
    std::int64_t end = kept.end;
    // Scanning back from the end leaves quiet gaps inside the sound untouched.
    while (end > kept.start && magnitude(end - 1) < level) {
        --end;
    }
    if (end == kept.end) {
        return std::nullopt;
    }
    SoundEdits cut = edits;
    cut.trimStart = kept.start;
    cut.trimEnd = end;
    cut.fadeOutMs = std::max(cut.fadeOutMs, kTailFadeMs);
    return cut;
}

} // namespace zelk::shaping
