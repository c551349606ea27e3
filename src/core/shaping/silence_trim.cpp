#include "shaping/silence_trim.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelk::shaping {

double silenceThreshold(double thresholdDbfs) {
    return 32768.0 * std::pow(10.0, thresholdDbfs / 20.0);
}

std::optional<FrameSpan> silenceTrim(const Sound& sound, double thresholdDbfs) {
    const double threshold = silenceThreshold(thresholdDbfs);
    const auto reaches = [threshold](std::int16_t s) {
        return std::abs(static_cast<int>(s)) >= threshold;
    };
    const auto& x = sound.samples;
    const auto first = std::find_if(x.begin(), x.end(), reaches);
    if (first == x.end()) {
        return std::nullopt;
    }
    const auto last = std::find_if(x.rbegin(), x.rend(), reaches);
    const std::int64_t firstFrame = first - x.begin();
    const std::int64_t lastFrame = x.rend() - last - 1;
    return FrameSpan{std::max<std::int64_t>(0, firstFrame - kSilencePadFrames),
                     std::min(sound.frameCount(), lastFrame + 1 + kSilencePadFrames)};
}

SoundEdits withTrim(SoundEdits edits, const FrameSpan& span) {
    edits.trimStart = span.start;
    edits.trimEnd = span.end;
    return edits;
}

} // namespace zelk::shaping
