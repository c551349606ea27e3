// Deterministic test audio for the benchmarks: the same bytes on every run, no random source.
#pragma once

#include <string>

namespace zelkbench {

/// Writes `seconds` of stereo audio at `rate` Hz to `path` as a WAV file of `bits` bits per
/// sample (16 or 24): two tones that depend on `seed`, plus a little pseudo-random noise.
void writeWorkloadWav(const std::string& path, int rate, int bits, double seconds, int seed);

/// Writes `seconds` of `channels`-channel audio at `rate` Hz to `path` as a 32-bit float WAV
/// file (WAVE_FORMAT_EXTENSIBLE, as multichannel recorders write it): every channel two tones
/// of its own that depend on `seed`, with no noise, peaking below full scale.
void writeWorkloadFloatWav(const std::string& path, int rate, int channels, double seconds,
                           int seed);

} // namespace zelkbench
