#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelk {

/// A WAV file (RIFF, 16-bit PCM, one channel) holding `samples` at `rate` Hz, laid out in
/// memory by the audio library.
std::vector<std::uint8_t> encodeWav16Mono(std::span<const std::int16_t> samples, int rate);

/// Writes that file to `path` through a temporary file and a rename, so that the path holds
/// either its old content or the whole new file (not synced to disk: for previews). Throws
/// zelk::Error naming the path and the reason.
void writeWav16Mono(const std::string& path, std::span<const std::int16_t> samples, int rate);

} // namespace zelk
