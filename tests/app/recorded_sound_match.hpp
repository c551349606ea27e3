// A sound played into the private audio server and what a recording made of it: a sound that
// cannot be aligned in more than one place, and the match of a recording against it after the
// latency in front of it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelktest {

/// Two sines and a little fixed noise, at 24,000 Hz like the sink, after `silentFrames` of
/// silence; nothing in it repeats, so an alignment can only land in one place.
inline std::vector<float> distinctiveSound(int silentFrames, int frames) {
    std::vector<float> out(static_cast<std::size_t>(silentFrames), 0.0f);
    std::uint32_t noise = 4321;
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        out.push_back(
            static_cast<float>(0.3 * std::sin(2.0 * M_PI * 440.0 * i / 24000.0) +
                               0.15 * std::sin(2.0 * M_PI * 1900.0 * i / 24000.0) +
                               0.02 * (static_cast<double>(noise >> 16) / 65536.0 - 0.5)));
    }
    return out;
}

struct SoundMatch {
    bool found = false;      ///< a loud onset, with `compared` samples after it
    std::size_t onset = 0;   ///< the recording's first loud sample
    std::size_t at = 0;      ///< where the played sound starts in the recording
    double correlation = -1; ///< over `compared` samples from `at`
    double levelDb = 0;      ///< the recording's level over the played sound's, there
};

inline double rmsOf(const double* s, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += s[i] * s[i];
    return std::sqrt(sum / std::max<std::size_t>(n, 1));
}

/// Finds the recording's first loud sample, then aligns the played sound's onset (sample
/// `playedOnset` of `played`) at the best of a few samples either side of it, comparing
/// `compared` samples.
inline SoundMatch matchRecording(const std::vector<double>& recorded,
                                 const std::vector<double>& played, std::size_t playedOnset,
                                 std::size_t compared) {
    SoundMatch match;
    while (match.onset < recorded.size() && std::fabs(recorded[match.onset]) < 0.01)
        ++match.onset;
    if (match.onset + 4 + compared > recorded.size() || playedOnset + compared > played.size())
        return match;
    match.found = true;
    for (std::size_t at = match.onset > 4 ? match.onset - 4 : 0; at <= match.onset + 4; ++at) {
        double dot = 0, a = 0, b = 0;
        for (std::size_t i = 0; i < compared; ++i) {
            dot += recorded[at + i] * played[playedOnset + i];
            a += recorded[at + i] * recorded[at + i];
            b += played[playedOnset + i] * played[playedOnset + i];
        }
        const double correlation = dot / std::sqrt(a * b);
        if (correlation > match.correlation) {
            match.correlation = correlation;
            match.at = at;
        }
    }
    match.levelDb = 20 * std::log10(rmsOf(recorded.data() + match.at, compared) /
                                    rmsOf(played.data() + playedOnset, compared));
    return match;
}

} // namespace zelktest
