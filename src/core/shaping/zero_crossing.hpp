// Zero crossings of a working sound, and trims moved onto them so that a cut lands where the
// wave passes zero and makes no click.
//
// Conventions: frames of the working sound x[0..n) (24,000 Hz, one channel, signed 16-bit),
// counted from 0; a frame f in a trim is a boundary between x[f−1] and x[f], so 0 and n are
// frames too. A crossing is a frame i with 0 < i < n where x[i] == 0, x[i−1] < 0 < x[i] or
// x[i−1] > 0 > x[i]; frames 0 and n always are.
#pragma once

#include "shaping/silence_trim.hpp"

#include <cstdint>
#include <span>

namespace zelk::shaping {

/// How far a frame may move to reach a crossing, either way: 10 ms.
inline constexpr std::int64_t kSnapReachFrames = 240;

/// True when `frame` is a crossing of `x`; false outside [0, n].
bool isZeroCrossing(std::span<const std::int16_t> x, std::int64_t frame);

/// The crossing of `x` nearest to `frame` within kSnapReachFrames, the earlier of two at the
/// same distance; `frame` itself when none is in reach.
std::int64_t snapToZeroCrossing(std::span<const std::int16_t> x, std::int64_t frame);

/// Which ends of a trim the user set, and so which may move.
enum class SnappedEnds { Both, Start, End };

/// `span` with the ends named by `ends` snapped to crossings of `x`, or `span` unchanged when
/// the snapped trim would keep fewer than `shortest` frames (at least one).
FrameSpan snapSpan(std::span<const std::int16_t> x, const FrameSpan& span,
                   std::int64_t shortest = 1, SnappedEnds ends = SnappedEnds::Both);

} // namespace zelk::shaping
