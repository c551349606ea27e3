// Time-compression (or expansion) that keeps the pitch, for the stretch edit. The offline
// stretcher studies the whole sound first, so the result depends on the sound alone: the same
// sound and ratio give the same samples every time.
#pragma once

#include <cstdint>
#include <vector>

namespace zelk::shaping {

/// The length a sound of `frames` frames has after a stretch by `ratio`: round(frames · ratio),
/// half away from zero; `frames` itself when the ratio is exactly 1.
std::int64_t stretchedFrameCount(std::int64_t frames, double ratio);

/// `samples` stretched in time by `ratio` (in kStretchRange; below 1 shortens), its pitch kept,
/// exactly stretchedFrameCount(size, ratio) frames long. A ratio of exactly 1 returns the
/// samples untouched, without passing them through the stretcher.
std::vector<std::int16_t> stretchSamples(const std::vector<std::int16_t>& samples, double ratio);

} // namespace zelk::shaping
