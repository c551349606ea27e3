/*
 * Finds the first and last frames loud enough to count as sound and turns them into a padded span.
 * silenceTrim searches the whole sound, silenceTrimWithin only the frames that keptFrames leaves;
 * both rely on silenceTrimOf to hold the padding inside the part searched. withTrim then writes
 * such a span into a copy of the edits.
 */
#include "shaping/silence_trim.hpp"

#include "shaping/apply_edits.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace zelk::shaping {

double silenceThreshold(double thresholdDbfs) {
    // At -60 dBFS this is 32768 · 0.001 = 32.768, so a magnitude of 33 counts as sound and 32 does
    // not.
    return 32768.0 * std::pow(10.0, thresholdDbfs / 20.0);
}

namespace {

/// The silence trim of frames [from, to) of `sound`, kept inside them.
std::optional<FrameSpan> silenceTrimOf(const Sound& sound, std::int64_t from, std::int64_t to,
                                       double thresholdDbfs) {
    const double threshold = silenceThreshold(thresholdDbfs);
    const auto reaches = [threshold](std::int16_t s) {
        return std::abs(static_cast<int>(s)) >= threshold;
    };
    const auto begin = sound.samples.begin() + from;
    const auto end = sound.samples.begin() + to;
    const auto first = std::find_if(begin, end, reaches);
    if (first == end) {
        return std::nullopt;
    }
    const auto last =
        std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first), reaches);
    const std::int64_t firstFrame = first - sound.samples.begin();
    // base() points one past the frame found, hence the -1. The backward search ends at `first`,
    // which itself reaches the threshold, so it always finds a frame.
    const std::int64_t lastFrame = last.base() - sound.samples.begin() - 1;
    return FrameSpan{std::max(from, firstFrame - kSilencePadFrames),
                     std::min(to, lastFrame + 1 + kSilencePadFrames)};
}

} // namespace

std::optional<FrameSpan> silenceTrim(const Sound& sound, double thresholdDbfs) {
    return silenceTrimOf(sound, 0, sound.frameCount(), thresholdDbfs);
}

std::optional<FrameSpan> silenceTrimWithin(const Sound& sound, const SoundEdits& edits,
                                           double thresholdDbfs) {
    const KeptFrames kept = keptFrames(sound.frameCount(), edits);
    return silenceTrimOf(sound, kept.start, kept.end, thresholdDbfs);
}

SoundEdits withTrim(SoundEdits edits, const FrameSpan& span) {
    edits.trimStart = span.start;
    edits.trimEnd = span.end;
    return edits;
}

} // namespace zelk::shaping
