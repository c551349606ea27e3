#include "loudness/momentary_loudness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <ebur128.h>
#include <memory>
#include <new>

namespace zelk::loudness {

namespace {

struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using State = std::unique_ptr<ebur128_state, StateDeleter>;

constexpr double kFullScale = 32768.0;
constexpr std::int64_t kBlocksPerWindow = kWindowFrames / kWindowStepFrames;

} // namespace

std::optional<double> highestMomentaryLoudness(std::span<const std::int16_t> sound) {
    const auto frames = static_cast<std::int64_t>(sound.size());
    if (frames == 0) {
        return std::nullopt;
    }
    const State state(ebur128_init(1, 24000, EBUR128_MODE_M));
    if (!state) {
        throw std::bad_alloc();
    }
    // One window starts in every block the sound reaches; the last of them ends three blocks
    // of silence later.
    const std::int64_t windows = (frames + kWindowStepFrames - 1) / kWindowStepFrames;
    const std::int64_t blocks = windows + kBlocksPerWindow - 1;
    std::array<double, kWindowStepFrames> block{};
    double highest = -HUGE_VAL;
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::int64_t from = std::min(b * kWindowStepFrames, frames);
        const std::int64_t to = std::min(from + kWindowStepFrames, frames);
        std::fill(block.begin(), block.end(), 0.0);
        std::transform(sound.begin() + from, sound.begin() + to, block.begin(),
                       [](std::int16_t s) { return s / kFullScale; });
        ebur128_add_frames_double(state.get(), block.data(), block.size());
        // Before its fourth block the library's window would start before the sound, where
        // it can only hold less of it than the window starting at the first frame.
        if (b + 1 >= kBlocksPerWindow) {
            double momentary = -HUGE_VAL;
            if (ebur128_loudness_momentary(state.get(), &momentary) == EBUR128_SUCCESS) {
                highest = std::max(highest, momentary);
            }
        }
    }
    if (!(highest >= kQuietestMeasurableLufs)) {
        return std::nullopt;
    }
    return highest;
}

} // namespace zelk::loudness
