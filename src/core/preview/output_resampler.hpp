// For an audio output that does not take the working format: the sound at the output's rate.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelk::preview {

/// `samples` (24,000 Hz, one channel) at `outRate` Hz, one channel, in float (−1 … 1), with
/// libsoxr at high quality and without dither, so that the result is the same on every run.
/// Throws zelk::Error when the resampler fails.
std::vector<float> resampleForOutput(std::span<const std::int16_t> samples, int outRate);

} // namespace zelk::preview
