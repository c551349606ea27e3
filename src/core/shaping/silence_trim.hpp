// The silence trim: the trim that keeps a sound from a little before its first frame at or
// above a threshold to a little after its last, cutting the silence (or near-silence) around it.
#pragma once

#include "audio/sound.hpp"
#include "shaping/sound_edits.hpp"

#include <cstdint>
#include <optional>

namespace zelk::shaping {

/// Frames [start, end) of a sound, end excluded.
struct FrameSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;

    friend bool operator==(const FrameSpan&, const FrameSpan&) = default;
};

/// The magnitude a frame must reach to count as sound at `thresholdDbfs`:
/// 32768 · 10^(thresholdDbfs/20).
double silenceThreshold(double thresholdDbfs);

/// The trim of `sound` at `thresholdDbfs` (in kSilenceThresholdDbfsRange): with `first` and
/// `last` the first and last frame whose magnitude is at least silenceThreshold, the span
/// [max(0, first − 240), min(L, last + 1 + 240)), kSilencePadFrames kept on either side.
/// Nothing when no frame reaches the threshold: the sound is then to be left whole, and the
/// caller says so.
std::optional<FrameSpan> silenceTrim(const Sound& sound,
                                     double thresholdDbfs = kSilenceThresholdDbfsDefault);

/// The silence trim of the part of `sound` that `edits` keep, in frames of the whole sound: it
/// never reaches outside that part, so a trim set by hand is only ever narrowed. Nothing when
/// no frame kept reaches the threshold.
std::optional<FrameSpan> silenceTrimWithin(const Sound& sound, const SoundEdits& edits,
                                           double thresholdDbfs = kSilenceThresholdDbfsDefault);

/// `edits` with its trim set to `span`.
SoundEdits withTrim(SoundEdits edits, const FrameSpan& span);

} // namespace zelk::shaping
