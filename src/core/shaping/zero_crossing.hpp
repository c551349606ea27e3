// Zero crossings of a working sound, and trims moved onto them so that a cut lands where the
// wave passes zero and makes no click.
//
// Conventions: frames of the working sound x[0..n) (24,000 Hz, one channel, signed 16-bit),
// counted from 0; a frame f in a trim is a boundary between x[f−1] and x[f], so 0 and n are
// frames too. A crossing is a frame i with 0 < i < n where x[i] == z, x[i−1] < z < x[i] or
// x[i−1] > z > x[i]; frames 0 and n always are. z is the level the written sound's zero stands
// at (writtenZero): 0, or the offset that DC removal takes away, so that the crossings are
// those of the sound as it will be written.
#pragma once

#include "shaping/silence_trim.hpp"
#include "shaping/sound_edits.hpp"

#include <cstdint>
#include <span>

namespace zelk::shaping {

/// How far a frame may move to reach a crossing, either way: 10 ms.
inline constexpr std::int64_t kSnapReachFrames = 240;

/// True when `frame` is a crossing of `x` about `zero`; false outside [0, n].
bool isZeroCrossing(std::span<const std::int16_t> x, std::int64_t frame, int zero = 0);

/// The crossing of `x` about `zero` nearest to `frame` within kSnapReachFrames, the earlier of
/// two at the same distance; `frame` itself when none is in reach.
std::int64_t snapToZeroCrossing(std::span<const std::int16_t> x, std::int64_t frame, int zero = 0);

/// Which ends of a trim the user set, and so which may move.
enum class SnappedEnds { Both, Start, End };

/// `span` with the ends named by `ends` snapped to crossings of `x` about `zero`, or `span`
/// unchanged when the snapped trim would keep fewer than `shortest` frames (at least one).
FrameSpan snapSpan(std::span<const std::int16_t> x, const FrameSpan& span,
                   std::int64_t shortest = 1, SnappedEnds ends = SnappedEnds::Both, int zero = 0);

/// The value of `x` where the sound written with `edits` and the trim `span` passes zero: the
/// mean of the frames `span` keeps, rounded as DC removal rounds it, when `edits` remove DC;
/// else 0. The level and the fades scale the sound about that zero, so no other edit moves a
/// crossing. The mean is that of the trim asked for; a snap moves the ends by at most
/// kSnapReachFrames, which changes the mean of a sound of any length by little.
int writtenZero(std::span<const std::int16_t> x, const SoundEdits& edits, const FrameSpan& span);

} // namespace zelk::shaping
