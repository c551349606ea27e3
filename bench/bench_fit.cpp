// Fitting a list into 50 s: the plan for 32 sounds (finding each sound's silence and tail,
// then the ratio), and the time-compression of the longest sound a bank holds, 50 s, as a
// worker makes it for the preview and the export.
#include "audio/sound.hpp"
#include "limits.hpp"
#include "shaping/apply_edits.hpp"
#include "shaping/fit_plan.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// `seconds` of a decaying tone after 0.2 s of silence, with 0.3 s of silence after it.
zelk::Sound decayingTone(double seconds) {
    zelk::Sound sound;
    sound.samples.assign(4800, 0);
    const auto frames = static_cast<std::size_t>(seconds * zelk::SAMPLE_RATE);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / zelk::SAMPLE_RATE;
        sound.samples.push_back(static_cast<std::int16_t>(
            std::lround(20000.0 * std::exp(-t / 0.4) * std::sin(static_cast<double>(i) * 0.05))));
    }
    sound.samples.resize(sound.samples.size() + 7200, 0);
    return sound;
}

// 32 sounds of 2 s each, 80 s in all: the silence and the tails are cut, then a ratio found.
void BM_FitPlan32Sounds(benchmark::State& state) {
    const std::vector<zelk::Sound> sounds(32, decayingTone(2.0));
    for (auto _ : state) {
        std::vector<zelk::shaping::FitSlot> slots;
        for (const zelk::Sound& sound : sounds) {
            const auto ways = zelk::shaping::fitWays(sound, {}, -50.0);
            slots.push_back(
                {sound.frameCount(), {}, true, false, ways.afterSilence, ways.afterTail});
        }
        auto plan = zelk::shaping::planFit(slots, zelk::FRAME_NUM_MAX, 0.5);
        benchmark::DoNotOptimize(plan);
        state.counters["ratio"] = plan.stretch;
    }
}
BENCHMARK(BM_FitPlan32Sounds)->Unit(benchmark::kMillisecond);

void BM_Stretch50Seconds(benchmark::State& state) {
    zelk::Sound sound;
    for (std::int64_t i = 0; i < zelk::FRAME_NUM_MAX; ++i) {
        sound.samples.push_back(static_cast<std::int16_t>(
            std::lround(12000.0 * std::sin(static_cast<double>(i) * 0.031))));
    }
    zelk::shaping::SoundEdits edits;
    edits.stretch = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state) {
        const zelk::Sound stretched = zelk::shaping::applyEdits(sound, edits);
        benchmark::DoNotOptimize(stretched.samples.data());
    }
}
BENCHMARK(BM_Stretch50Seconds)
    ->Arg(80)
    ->Arg(50)
    ->ArgName("ratio_pct")
    ->Unit(benchmark::kMillisecond);

} // namespace
