// Slicing the longest sound a bank can hold (50 s, 1,200,000 frames) at its hits: a loop of
// decaying bursts every 250 ms (200 hits), and the same with every boundary snapped to a zero
// crossing. The window runs the detector again whenever the sensitivity changes.
#include "audio/sound.hpp"
#include "limits.hpp"
#include "slicing/slice_rules.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace {

zelk::Sound fiftySecondsOfHits() {
    zelk::Sound sound;
    sound.samples.resize(static_cast<std::size_t>(zelk::FRAME_NUM_MAX));
    const std::size_t step = zelk::SAMPLE_RATE / 4;
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        const double t = static_cast<double>(i % step) / zelk::SAMPLE_RATE;
        sound.samples[i] = static_cast<std::int16_t>(
            std::lround(16000.0 * std::exp(-t / 0.04) * std::sin(2.0 * M_PI * 180.0 * t)));
    }
    return sound;
}

void BM_OnsetSlices(benchmark::State& state) {
    const zelk::Sound sound = fiftySecondsOfHits();
    const zelk::slicing::SliceRule rule; // at the hits, default sensitivity
    for (auto _ : state) {
        auto boundaries = zelk::slicing::sliceBoundaries(sound.samples, {0, sound.frameCount()},
                                                         rule, state.range(0) != 0);
        benchmark::DoNotOptimize(boundaries);
    }
}
BENCHMARK(BM_OnsetSlices)->Arg(0)->Arg(1)->ArgName("snap")->Unit(benchmark::kMillisecond);

} // namespace
