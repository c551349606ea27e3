// How loud a sound is as the ear hears it: the highest momentary loudness, a figure defined for
// the shortest hit and barely moved by how much silent tail is kept.
//
// Samples are signed 16-bit values of the working format (24,000 Hz, one channel), full scale
// 32,768. The sound is K-weighted (the two filters of the broadcast loudness standard, derived
// for 24,000 Hz); the mean square z is taken over 400 ms windows (9,600 frames) starting at
// every multiple of 100 ms (2,400 frames) from the first frame, the sound padded with silence
// so that every window that starts inside it is whole; L = −0.691 + 10·log10(z) LUFS, the
// highest over those windows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zelk::loudness {

/// Below this a sound is too quiet to measure: its figure says nothing a gain could use.
inline constexpr double kQuietestMeasurableLufs = -70.0;

/// Frames between the starts of two windows, and in one window.
inline constexpr std::int64_t kWindowStepFrames = 2400;
inline constexpr std::int64_t kWindowFrames = 9600;

/// The highest momentary loudness of `sound` in LUFS; nothing for a sound that is empty or
/// quieter than kQuietestMeasurableLufs.
std::optional<double> highestMomentaryLoudness(std::span<const std::int16_t> sound);

} // namespace zelk::loudness
