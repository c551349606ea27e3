// The loudness of a full bank's sounds: 32 sounds of 50 s in all (37,500 frames each), measured
// one by one as the window's list and 音量を揃える measure them, and the match planned over them.
#include "audio/sound.hpp"
#include "limits.hpp"
#include "loudness/loudness_match.hpp"
#include "loudness/momentary_loudness.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

/// 32 decaying tones of different pitch and level: every window of each is measured.
std::vector<zelk::Sound> fullBank() {
    const std::size_t frames = static_cast<std::size_t>(zelk::FRAME_NUM_MAX / zelk::FILE_NUM_MAX);
    std::vector<zelk::Sound> sounds(static_cast<std::size_t>(zelk::FILE_NUM_MAX));
    for (std::size_t n = 0; n < sounds.size(); ++n) {
        sounds[n].samples.resize(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / zelk::SAMPLE_RATE;
            sounds[n].samples[i] = static_cast<std::int16_t>(
                std::lround((4000.0 + 800.0 * static_cast<double>(n)) * std::exp(-t / 0.4) *
                            std::sin(2.0 * M_PI * (60.0 + 90.0 * static_cast<double>(n)) * t)));
        }
    }
    return sounds;
}

void BM_LoudnessOfAFullBank(benchmark::State& state) {
    const std::vector<zelk::Sound> sounds = fullBank();
    for (auto _ : state) {
        for (const zelk::Sound& sound : sounds) {
            auto lufs = zelk::loudness::highestMomentaryLoudness(sound.samples);
            benchmark::DoNotOptimize(lufs);
        }
    }
}
BENCHMARK(BM_LoudnessOfAFullBank)->Unit(benchmark::kMillisecond);

// What 音量を揃える does on its worker for a full bank: every sound edited but its level,
// measured (loudness and peak), then the gains planned.
void BM_MatchAFullBank(benchmark::State& state) {
    const std::vector<zelk::Sound> sounds = fullBank();
    zelk::shaping::SoundEdits edits;
    edits.fadeOutMs = 50.0;
    for (auto _ : state) {
        std::vector<zelk::loudness::MatchMeasure> measures;
        for (const zelk::Sound& sound : sounds) {
            measures.push_back(zelk::loudness::matchMeasureOf(sound, edits));
        }
        auto match = zelk::loudness::matchLoudness(measures, std::nullopt);
        benchmark::DoNotOptimize(match);
    }
}
BENCHMARK(BM_MatchAFullBank)->Unit(benchmark::kMillisecond);

} // namespace
