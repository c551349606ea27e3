#include "shaping/zero_crossing.hpp"

#include <algorithm>

namespace zelk::shaping {

bool isZeroCrossing(std::span<const std::int16_t> x, std::int64_t frame) {
    const auto n = static_cast<std::int64_t>(x.size());
    if (frame < 0 || frame > n) {
        return false;
    }
    if (frame == 0 || frame == n) {
        return true;
    }
    const int before = x[static_cast<std::size_t>(frame - 1)];
    const int at = x[static_cast<std::size_t>(frame)];
    return at == 0 || (before < 0 && at > 0) || (before > 0 && at < 0);
}

std::int64_t snapToZeroCrossing(std::span<const std::int16_t> x, std::int64_t frame) {
    const auto n = static_cast<std::int64_t>(x.size());
    // A frame that far out (an end meaning "the whole sound") reaches nothing, and stepping
    // from it could overflow.
    if (frame < -kSnapReachFrames || frame > n + kSnapReachFrames) {
        return frame;
    }
    // Outward from the frame, the earlier side first at each distance, so the first crossing
    // met is the nearest and wins a tie.
    for (std::int64_t distance = 0; distance <= kSnapReachFrames; ++distance) {
        if (isZeroCrossing(x, frame - distance)) {
            return frame - distance;
        }
        if (distance > 0 && isZeroCrossing(x, frame + distance)) {
            return frame + distance;
        }
    }
    return frame;
}

FrameSpan snapSpan(std::span<const std::int16_t> x, const FrameSpan& span, std::int64_t shortest,
                   SnappedEnds ends) {
    FrameSpan snapped = span;
    if (ends != SnappedEnds::End) {
        snapped.start = snapToZeroCrossing(x, span.start);
    }
    if (ends != SnappedEnds::Start) {
        snapped.end = snapToZeroCrossing(x, span.end);
    }
    return snapped.end - snapped.start < std::max<std::int64_t>(shortest, 1) ? span : snapped;
}

} // namespace zelk::shaping
