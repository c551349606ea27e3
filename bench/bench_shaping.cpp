// Shaping the longest sound a bank can hold (50 s, 1,200,000 frames): finding its silence
// trim, and applying every edit at once, as the window does for each change of a field.
#include "audio/sound.hpp"
#include "limits.hpp"
#include "preview/sound_preview.hpp"
#include "shaping/apply_edits.hpp"
#include "shaping/silence_trim.hpp"
#include "shaping/zero_crossing.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace {

// A tone with `quietSeconds` of near-silence (−72 dBFS) at both ends, which the search walks
// through from both sides before it finds the sound; 25 s makes the whole sound near-silent,
// the longest search.
zelk::Sound fiftySeconds(int quietSeconds = 1) {
    zelk::Sound sound;
    sound.samples.resize(static_cast<std::size_t>(zelk::FRAME_NUM_MAX));
    const std::size_t quiet = static_cast<std::size_t>(quietSeconds) * zelk::SAMPLE_RATE;
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        const bool edge = i < quiet || i >= sound.samples.size() - quiet;
        const double level = edge ? 8.0 : 12000.0;
        sound.samples[i] = static_cast<std::int16_t>(
            std::lround(level * std::sin(static_cast<double>(i) * 0.031)));
    }
    return sound;
}

void BM_SilenceTrim(benchmark::State& state) {
    const zelk::Sound sound = fiftySeconds(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto span = zelk::shaping::silenceTrim(sound, -60.0);
        benchmark::DoNotOptimize(span);
    }
}
BENCHMARK(BM_SilenceTrim)->Arg(1)->Arg(25)->ArgName("quiet_s")->Unit(benchmark::kMillisecond);

void BM_ApplyAllEdits(benchmark::State& state) {
    const zelk::Sound sound = fiftySeconds();
    zelk::shaping::SoundEdits edits;
    edits.trimStart = 12000;
    edits.trimEnd = sound.frameCount() - 12000;
    edits.isRemoveDc = true;
    edits.level = zelk::shaping::Level::Normalize;
    edits.levelDb = -1.0;
    edits.fadeInMs = 50.0;
    edits.fadeOutMs = 5000.0;
    for (auto _ : state) {
        const zelk::Sound edited = zelk::shaping::applyEdits(sound, edits);
        benchmark::DoNotOptimize(edited.samples.data());
    }
}
BENCHMARK(BM_ApplyAllEdits)->Unit(benchmark::kMillisecond);

// A trim's two ends snapped to zero crossings, as for every trim the user makes. On a sound
// riding on an offset no crossing is in reach, and each end looks at all 481 frames around it.
void BM_SnapTrim(benchmark::State& state) {
    zelk::Sound sound = fiftySeconds();
    const bool isOffset = state.range(0) != 0;
    if (isOffset) {
        for (std::int16_t& s : sound.samples) {
            s = static_cast<std::int16_t>(s / 4 + 16000);
        }
    }
    const zelk::shaping::FrameSpan trim{sound.frameCount() / 3, 2 * sound.frameCount() / 3};
    for (auto _ : state) {
        auto snapped = zelk::shaping::snapSpan(sound.samples, trim);
        benchmark::DoNotOptimize(snapped);
    }
}
BENCHMARK(BM_SnapTrim)->Arg(0)->Arg(1)->ArgName("offset")->Unit(benchmark::kMicrosecond);

// What the window's worker makes for every change of a field: the edited sound, then the
// export's gain, codes, the decoded codes and the figures.
void BM_EditedPreview(benchmark::State& state) {
    const zelk::Sound sound = fiftySeconds();
    zelk::shaping::SoundEdits edits;
    edits.fadeInMs = 10.0;
    for (auto _ : state) {
        auto preview = zelk::preview::previewOf(zelk::shaping::applyEdits(sound, edits), true);
        benchmark::DoNotOptimize(preview.held.data());
    }
}
BENCHMARK(BM_EditedPreview)->Unit(benchmark::kMillisecond);

} // namespace
