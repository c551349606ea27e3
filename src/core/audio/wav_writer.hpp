#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelk {

/// A WAV file (RIFF, 16-bit PCM, one channel) holding `samples` at `rate` Hz, laid out in
/// memory by the audio library; save it with file/atomic_file.
std::vector<std::uint8_t> encodeWav16Mono(std::span<const std::int16_t> samples, int rate);

} // namespace zelk
