// Where one sound is cut into slices: in equal parts, on a beat grid or at its hits
// (slicing/onset_detector.hpp), with the cuts optionally moved onto zero crossings.
//
// Conventions: frames of the working sound (24,000 Hz, one channel, signed 16-bit), counted
// from 0, ends excluded. Slicing yields boundaries b0 < b1 < … < bn: slice k keeps [bk, bk+1),
// so the slices tile [b0, bn) with nothing lost and nothing kept twice; b0 is the kept range's
// start (or the first hit's, when what lies before it is silence) and bn its end.
#pragma once

#include "shaping/silence_trim.hpp"
#include "shaping/sound_edits.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zelk::slicing {

using shaping::FrameSpan;

/// How the cuts are found.
enum class SliceMethod { Onsets, Count, Beats };

/// The onset detector's sensitivity: how many dB a hit must rise above what came before it.
/// Fewer dB find softer hits.
inline constexpr shaping::ValueRange kOnsetRiseDbRange{3.0, 40.0};
inline constexpr double kOnsetRiseDbDefault = 10.0;
/// The number of equal parts.
inline constexpr int kSliceCountMin = 2;
inline constexpr int kSliceCountMax = 999;
/// The beat grid's tempo, in beats (quarter notes) per minute.
inline constexpr shaping::ValueRange kSliceBpmRange{20.0, 999.0};
inline constexpr double kSliceBpmDefault = 120.0;
/// The note value of one grid step: 4 a quarter note, 8 an eighth, … 32 a thirty-second.
inline constexpr int kSliceNotes[] = {4, 8, 16, 32};
inline constexpr int kSliceNoteDefault = 4;

/// True for a note value the grid knows.
bool isSliceNote(int note);

/// One way of slicing, with its parameter; the fields of the other methods are ignored.
struct SliceRule {
    SliceMethod method = SliceMethod::Onsets;
    double riseDb = kOnsetRiseDbDefault;
    int count = 4;
    double bpm = kSliceBpmDefault;
    int note = kSliceNoteDefault;

    friend bool operator==(const SliceRule&, const SliceRule&) = default;
};

/// Boundary k at start + round(k · (end − start) / n), k = 0 … n; a boundary equal to the one
/// before it (more parts than frames) is left out, so no slice is empty. `n` at least 1.
std::vector<std::int64_t> equalPartBoundaries(const FrameSpan& kept, int n);

/// Boundary k at start + round(k · 24000 · 60 / bpm · 4 / note) while it lies before the end,
/// then the end itself: the last slice holds what is left of the last step.
std::vector<std::int64_t> beatGridBoundaries(const FrameSpan& kept, double bpm, int note);

/// `boundaries` with every one but the kept range's own ends moved to the nearest zero
/// crossing of `x` (shaping::snapToZeroCrossing); a boundary whose move would leave a slice
/// empty, or reach past its neighbours, stays where it was.
std::vector<std::int64_t> snapBoundaries(std::span<const std::int16_t> x,
                                         std::vector<std::int64_t> boundaries,
                                         const FrameSpan& kept);

/// The boundaries `rule` gives for the frames `kept` of `x`, snapped when `isSnapZero`.
std::vector<std::int64_t> sliceBoundaries(std::span<const std::int16_t> x, const FrameSpan& kept,
                                          const SliceRule& rule, bool isSnapZero);

/// The slices between consecutive boundaries.
std::vector<FrameSpan> slicesOf(const std::vector<std::int64_t>& boundaries);

} // namespace zelk::slicing
