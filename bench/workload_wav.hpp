// Deterministic test audio for the benchmarks: the same bytes on every run, no random source.
#pragma once

#include <string>

namespace zelkbench {

/// Writes `seconds` of stereo audio at `rate` Hz to `path` as a WAV file of `bits` bits per
/// sample (16 or 24): two tones that depend on `seed`, plus a little pseudo-random noise.
void writeWorkloadWav(const std::string& path, int rate, int bits, double seconds, int seed);

} // namespace zelkbench
