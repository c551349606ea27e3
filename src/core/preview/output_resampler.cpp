/*
 * Turns 16-bit mono samples into float and converts them from SAMPLE_RATE to the output's rate in
 * one soxr call, throwing when the rate is not positive or soxr reports an error.
 */
#include "preview/output_resampler.hpp"

#include "error.hpp"
#include "limits.hpp"

#include <soxr.h>
#include <string>

namespace zelk::preview {

std::vector<float> resampleForOutput(std::span<const std::int16_t> samples, int outRate) {
    if (outRate <= 0) {
        throw Error("cannot play at " + std::to_string(outRate) + " Hz");
    }
    std::vector<float> in(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Maps −32,768 to exactly −1.0 and 32,767 to just below 1.0.
        in[i] = static_cast<float>(samples[i]) / 32768.0f;
    }
    // Same count as the loader's rule: n × out / in, rounded half up.
    const auto outFrames = static_cast<std::size_t>(
        (2 * static_cast<std::int64_t>(samples.size()) * outRate + SAMPLE_RATE) /
        (2 * std::int64_t{SAMPLE_RATE}));
    // At SAMPLE_RATE 24,000, 3 samples for 44,100 Hz make 5.5125, so room for 6 frames.
    std::vector<float> out(outFrames);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    std::size_t done = 0;
    const soxr_error_t error = soxr_oneshot(SAMPLE_RATE, outRate, 1, in.data(), in.size(), nullptr,
                                            out.data(), out.size(), &done, &io, &quality, nullptr);
    if (error != nullptr) {
        throw Error(std::string("sample rate conversion for playback failed: ") + error);
    }
    // soxr may write fewer frames than there is room for; the unwritten zeros are cut off.
    out.resize(done);
    return out;
}

} // namespace zelk::preview
