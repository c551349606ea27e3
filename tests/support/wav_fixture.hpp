// WAV files made on the fly for tests: no binary audio is committed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelktest {

/// Writes interleaved float samples (-1 … 1) to a WAV file at `path` with libsndfile.
/// `format` is a libsndfile format word, e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16.
void writeWav(const std::string& path, const std::vector<float>& interleaved, int rate,
              int channels, int format);

/// Writes 16-bit PCM samples exactly as given (mono or interleaved).
void writeWav16(const std::string& path, const std::vector<std::int16_t>& interleaved, int rate,
                int channels);

/// A sine of `frames` frames at `hz`, amplitude `amp`, the same on every channel.
std::vector<float> sine(std::int64_t frames, int rate, int channels, double hz = 440.0,
                        double amp = 0.5);

/// Shorthand: a 16-bit sine WAV of `frames` frames at `rate` Hz, `channels` channels.
void writeSineWav(const std::string& path, std::int64_t frames, int rate = 24000, int channels = 1);

/// A canonical 44-byte PCM WAV header written by hand, so that it can say anything (broken and
/// hostile headers); `dataBytes` is what its data chunk claims.
std::vector<std::uint8_t> handMadeWavHeader(std::uint32_t channels, std::uint32_t rate,
                                            std::uint32_t bits, std::uint32_t dataBytes);

/// Writes `bytes` as the whole content of `path`.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

/// Reads a whole file as bytes (empty when it does not exist).
std::vector<std::uint8_t> readBytes(const std::string& path);

} // namespace zelktest
