// Finding where each new hit of a sound begins, so that a loop or a run of notes can be cut into
// one slice per hit. The rule, which the README and the command line's help repeat:
//
//   The level is measured every millisecond as the RMS of the last 5 ms, in dBFS (a full-scale
//   square wave is 0 dBFS). A hit begins where that level is at least −60 dBFS and has risen at
//   least RISE dB above the loudest level of the 20 ms that end 5 ms earlier. The hit's frame is
//   the start of the first millisecond of those 5 ms that stands 3 dB above that earlier level;
//   its slice starts 5 ms before it. Once a hit is found, the next is looked for only after the
//   level has stopped rising that fast, and a slice never starts within 30 ms of the one before.
//   What lies before the first hit becomes a slice of its own only if some sample there reaches
//   −60 dBFS; otherwise it is left out.
//
// It looks only at the frames given, and its answer depends on nothing else: the same sound
// always gives the same slices.
#pragma once

#include "shaping/silence_trim.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zelk::slicing {

/// Frames a slice starts before its hit: 5 ms.
inline constexpr std::int64_t kOnsetPreRollFrames = 120;
/// The shortest distance between two slice starts: 30 ms.
inline constexpr std::int64_t kOnsetMinGapFrames = 720;
/// The level a hit must reach, and what counts as sound before the first hit.
inline constexpr double kOnsetFloorDbfs = -60.0;

/// The frames (in `x`) where the hits within `kept` begin, ascending, each at least
/// kOnsetMinGapFrames after the one before; the pre-roll not yet taken off.
std::vector<std::int64_t> onsetFrames(std::span<const std::int16_t> x,
                                      const shaping::FrameSpan& kept, double riseDb);

/// The slice boundaries of `kept` at its hits (slicing/slice_rules.hpp): each slice starts
/// kOnsetPreRollFrames before its hit (never before `kept.start` nor closer than
/// kOnsetMinGapFrames to the slice before), the first at `kept.start` when what lies before the
/// first hit reaches kOnsetFloorDbfs, the last ends at `kept.end`. With no hit, `kept` whole.
std::vector<std::int64_t> onsetBoundaries(std::span<const std::int16_t> x,
                                          const shaping::FrameSpan& kept, double riseDb);

} // namespace zelk::slicing
