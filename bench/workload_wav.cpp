/*
 * Synthesizes test tones from sines and writes them as WAV files through libsndfile. Samples
 * follow from the frame index, the rate and the seed alone, so equal arguments give equal audio.
 * The PCM writer builds the whole signal in memory first, while the float writer fills and writes
 * one block at a time. Both throw std::runtime_error when the file cannot be opened.
 */
#include "workload_wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sndfile.h>
#include <stdexcept>
#include <vector>

namespace zelkbench {

void writeWorkloadWav(const std::string& path, int rate, int bits, double seconds, int seed) {
    // Rounded rather than truncated, since 3.4 has no exact binary value: 3.4 s at 24000 Hz must
    // give 81600 frames, not one fewer.
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * rate));
    std::vector<float> interleaved(static_cast<std::size_t>(frames) * 2);
    // Seed 31 gives 110 * (1 + 3) = 440 Hz here and 1000 + 4247 = 5247 Hz below.
    const double f1 = 110.0 * (1 + seed % 7);
    const double f2 = 1000.0 + 137.0 * seed;
    std::uint32_t lcg = 12345u + static_cast<std::uint32_t>(seed);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        lcg = lcg * 1664525u + 1013904223u;
        // The top 24 bits of the state become a fraction in [0, 1), so the noise lies in [-0.01,
        // 0.01). The left channel thus stays within 0.4 + 0.2 + 0.01 = 0.61 and cannot clip.
        const double noise = (static_cast<double>(lcg >> 8) / (1 << 24) - 0.5) * 0.02;
        const double left = 0.4 * std::sin(2 * M_PI * f1 * t) + 0.2 * std::sin(2 * M_PI * f2 * t);
        const double right = 0.3 * std::sin(2 * M_PI * f1 * 1.5 * t) + noise;
        interleaved[static_cast<std::size_t>(2 * i)] = static_cast<float>(left + noise);
        interleaved[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(right);
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | (bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    sf_writef_float(file, interleaved.data(), frames);
    sf_close(file);
}

void writeWorkloadFloatWav(const std::string& path, int rate, int channels, double seconds,
                           int seed) {
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * rate));
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAVEX | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    // Written a block at a time: a long multichannel file at a high rate runs to tens of MB.
    constexpr std::int64_t kBlockFrames = 8192;
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames * channels));
    for (std::int64_t start = 0; start < frames; start += kBlockFrames) {
        // 20000 frames go out as 8192, 8192 and 3616. Time counts from start + i, so the tones run
        // on unbroken across blocks.
        const std::int64_t count = std::min(kBlockFrames, frames - start);
        for (std::int64_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(start + i) / rate;
            for (int c = 0; c < channels; ++c) {
                const double f1 = 110.0 * (1 + (seed + c) % 7);
                const double f2 = 1000.0 + 137.0 * seed + 71.0 * c;
                const double sample =
                    0.5 * std::sin(2 * M_PI * f1 * t) + 0.3 * std::sin(2 * M_PI * f2 * t);
                block[static_cast<std::size_t>(i * channels + c)] = static_cast<float>(sample);
            }
        }
        if (sf_writef_float(file, block.data(), count) != count) {
            // Copied before closing, because the message is looked up through the open handle.
            const std::string why = sf_strerror(file);
            sf_close(file);
            throw std::runtime_error("cannot write " + path + ": " + why);
        }
    }
    if (sf_close(file) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace zelkbench
