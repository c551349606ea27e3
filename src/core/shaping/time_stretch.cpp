#include "shaping/time_stretch.hpp"

#include "limits.hpp"

#include <algorithm>
#include <cmath>
#include <rubberband/RubberBandStretcher.h>

namespace zelk::shaping {
namespace {

// The stretcher is fed and emptied in blocks of this many frames.
constexpr std::size_t kBlockFrames = 4096;

// Offline, so that the whole sound is studied before any of it is made; the older engine with
// crisp transients, because the finer engine softens drum attacks by a few dB; one thread, so
// that nothing depends on timing.
constexpr RubberBand::RubberBandStretcher::Options kStretchOptions =
    RubberBand::RubberBandStretcher::OptionProcessOffline |
    RubberBand::RubberBandStretcher::OptionEngineFaster |
    RubberBand::RubberBandStretcher::OptionTransientsCrisp |
    RubberBand::RubberBandStretcher::OptionThreadingNever;

std::int16_t sampleOf(float value) {
    return static_cast<std::int16_t>(
        std::clamp(std::round(static_cast<double>(value) * 32768.0), -32768.0, 32767.0));
}

} // namespace

std::int64_t stretchedFrameCount(std::int64_t frames, double ratio) {
    if (ratio == 1.0) {
        return frames;
    }
    return static_cast<std::int64_t>(std::round(static_cast<double>(frames) * ratio));
}

std::vector<std::int16_t> stretchSamples(const std::vector<std::int16_t>& samples, double ratio) {
    if (ratio == 1.0) {
        return samples;
    }
    const auto wanted = static_cast<std::size_t>(
        stretchedFrameCount(static_cast<std::int64_t>(samples.size()), ratio));
    if (samples.empty() || wanted == 0) {
        return std::vector<std::int16_t>(wanted, 0);
    }
    std::vector<float> input(samples.size());
    std::transform(samples.begin(), samples.end(), input.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0F; });

    RubberBand::RubberBandStretcher stretcher(SAMPLE_RATE, 1, kStretchOptions, ratio);
    stretcher.setExpectedInputDuration(samples.size());
    stretcher.setMaxProcessSize(kBlockFrames);

    for (std::size_t at = 0; at < input.size(); at += kBlockFrames) {
        const std::size_t count = std::min(kBlockFrames, input.size() - at);
        const float* block = input.data() + at;
        stretcher.study(&block, count, at + count == input.size());
    }

    std::vector<float> output;
    output.reserve(wanted);
    std::vector<float> chunk(kBlockFrames);
    const auto drain = [&] {
        for (int available = stretcher.available(); available > 0;
             available = stretcher.available()) {
            const std::size_t count =
                std::min<std::size_t>(static_cast<std::size_t>(available), kBlockFrames);
            float* out = chunk.data();
            const std::size_t got = stretcher.retrieve(&out, count);
            output.insert(output.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
        }
    };
    for (std::size_t at = 0; at < input.size(); at += kBlockFrames) {
        const std::size_t count = std::min(kBlockFrames, input.size() - at);
        const float* block = input.data() + at;
        stretcher.process(&block, count, at + count == input.size());
        drain();
    }
    drain();

    // The expected duration makes the stretcher's length this one but for a half frame, which
    // it may round the other way: that frame is silence, so the length is always exact.
    output.resize(wanted, 0.0F);
    std::vector<std::int16_t> result(wanted);
    std::transform(output.begin(), output.end(), result.begin(), sampleOf);
    return result;
}

} // namespace zelk::shaping
