/*
 * Moves the ends of a trim onto nearby zero crossings. snapSpan sends each end that may move
 * through snapToZeroCrossing, which probes outward with isZeroCrossing until a frame passes. The
 * level that counts as zero is a parameter throughout; writtenZero works it out from the samples,
 * the edits and the trim, so it has to run before the snap that uses it.
 */
#include "shaping/zero_crossing.hpp"

#include "shaping/apply_edits.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zelk::shaping {

bool isZeroCrossing(std::span<const std::int16_t> x, std::int64_t frame, int zero) {
    const auto n = static_cast<std::int64_t>(x.size());
    if (frame < 0 || frame > n) {
        return false;
    }
    if (frame == 0 || frame == n) {
        return true;
    }
    const int before = x[static_cast<std::size_t>(frame - 1)];
    const int at = x[static_cast<std::size_t>(frame)];
    // Going from -5 to 5 crosses 0 at the later frame. Going from 0 to 5 does not count there,
    // because the frame holding the 0 is already the crossing.
    return at == zero || (before < zero && at > zero) || (before > zero && at < zero);
}

std::int64_t snapToZeroCrossing(std::span<const std::int16_t> x, std::int64_t frame, int zero) {
    const auto n = static_cast<std::int64_t>(x.size());
    // A frame that far out (an end meaning "the whole sound") reaches nothing, and stepping
    // from it could overflow.
    if (frame < -kSnapReachFrames || frame > n + kSnapReachFrames) {
        return frame;
    }
    // Outward from the frame, the earlier side first at each distance, so the first crossing
    // met is the nearest and wins a tie.
    for (std::int64_t distance = 0; distance <= kSnapReachFrames; ++distance) {
        if (isZeroCrossing(x, frame - distance, zero)) {
            return frame - distance;
        }
        if (distance > 0 && isZeroCrossing(x, frame + distance, zero)) {
            return frame + distance;
        }
    }
    return frame;
}

FrameSpan snapSpan(std::span<const std::int16_t> x, const FrameSpan& span, std::int64_t shortest,
                   SnappedEnds ends, int zero) {
    FrameSpan snapped = span;
    if (ends != SnappedEnds::End) {
        snapped.start = snapToZeroCrossing(x, span.start, zero);
    }
    if (ends != SnappedEnds::Start) {
        snapped.end = snapToZeroCrossing(x, span.end, zero);
    }
    // Both ends of [100, 105) can land on the same crossing, say 102. Then both go back, not just
    // one.
    return snapped.end - snapped.start < std::max<std::int64_t>(shortest, 1) ? span : snapped;
}

int writtenZero(std::span<const std::int16_t> x, const SoundEdits& edits, const FrameSpan& span) {
    if (!edits.isRemoveDc) {
        return 0;
    }
    SoundEdits trim;
    trim.trimStart = span.start;
    trim.trimEnd = span.end;
    const KeptFrames kept = keptFrames(static_cast<std::int64_t>(x.size()), trim);
    if (kept.count() <= 0) {
        return 0;
    }
    const auto first = x.begin() + kept.start;
    // The 64-bit start value makes the whole sum 64-bit; an int could overflow after some 65,536
    // full-scale frames, under 3 s of sound.
    const std::int64_t sum = std::accumulate(first, first + kept.count(), std::int64_t{0});
    return static_cast<int>(
        std::round(static_cast<double>(sum) / static_cast<double>(kept.count())));
}

} // namespace zelk::shaping
