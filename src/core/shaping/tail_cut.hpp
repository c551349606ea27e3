// The tail cut: a sound's decay ends where it falls for good below a level under the sound's
// peak. It is written as a trim end and a short fade-out, edits every reader already knows, so
// that the cut needs nothing new from a project, the command line or an older version.
#pragma once

#include "audio/sound.hpp"
#include "shaping/sound_edits.hpp"

#include <optional>

namespace zelk::shaping {

/// The tail cut's level under the peak, in dB.
inline constexpr ValueRange kTailDbRange{-120.0, 0.0, false};
inline constexpr double kTailDbDefault = -50.0;
/// The fade-out that ends a cut tail without a click: 10 ms.
inline constexpr double kTailFadeMs = 10.0;

/// `edits` with the tail of the part of `sound` they keep cut: with `peak` the largest
/// magnitude kept and `last` the last kept frame whose magnitude is at least
/// peak · 10^(tailDb/20), the trim ends at last + 1 and the fade-out lasts at least
/// kTailFadeMs. Nothing when there is no tail to cut (a silent part, or one whose last frame
/// still reaches the level).
std::optional<SoundEdits> tailCut(const Sound& sound, const SoundEdits& edits,
                                  double tailDb = kTailDbDefault);

} // namespace zelk::shaping
