// Slicing one sound: the equal-part and beat-grid rules against frames worked out by hand, the
// zero-crossing snap of the cuts, and the onset detector on loops whose hit times are known,
// made in code and from drum sounds that sox makes at build time.
#include "audio/sound_loader.hpp"
#include "slicing/onset_detector.hpp"
#include "slicing/slice_rules.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using zelk::shaping::FrameSpan;
using zelk::slicing::beatGridBoundaries;
using zelk::slicing::equalPartBoundaries;
using zelk::slicing::kOnsetRiseDbDefault;
using zelk::slicing::onsetBoundaries;
using zelk::slicing::snapBoundaries;
using Frames = std::vector<std::int64_t>;

constexpr std::int64_t kMs = 24;

TEST(SliceRules, EqualPartsRoundHalfUpFromTheKeptStart) {
    EXPECT_EQ(equalPartBoundaries({0, 10}, 4), (Frames{0, 3, 5, 8, 10})); // 2.5 → 3, 7.5 → 8
    EXPECT_EQ(equalPartBoundaries({100, 110}, 3), (Frames{100, 103, 107, 110}));
    EXPECT_EQ(equalPartBoundaries({5, 24005}, 2), (Frames{5, 12005, 24005}));
    // More parts than frames: no slice is left empty.
    EXPECT_EQ(equalPartBoundaries({0, 3}, 5), (Frames{0, 1, 2, 3}));
}

TEST(SliceRules, BeatGridStepsFromTheTempoAndTheLastSliceEndsAtTheEnd) {
    // 120 BPM quarter notes: 12,000 frames a step.
    EXPECT_EQ(beatGridBoundaries({0, 30000}, 120, 4), (Frames{0, 12000, 24000, 30000}));
    // An end on the grid gives no empty slice after it.
    EXPECT_EQ(beatGridBoundaries({0, 24000}, 120, 4), (Frames{0, 12000, 24000}));
    // 130 BPM sixteenths: 2769.23… frames; boundary k rounds k · step, so errors never add up.
    EXPECT_EQ(beatGridBoundaries({1000, 12000}, 130, 16), (Frames{1000, 3769, 6538, 9308, 12000}));
    // 97 BPM thirty-seconds: 1855.67…
    EXPECT_EQ(beatGridBoundaries({0, 5000}, 97, 32), (Frames{0, 1856, 3711, 5000}));
    // A step longer than the sound: one slice.
    EXPECT_EQ(beatGridBoundaries({0, 500}, 20, 4), (Frames{0, 500}));
}

TEST(SliceRules, SnapMovesInnerCutsOnlyAndNeverEmptiesASlice) {
    // Positive until frame 40, negative from 40 to 47, positive after: crossings at 40 and 47.
    std::vector<std::int16_t> x(100, 100);
    for (int i = 40; i < 47; ++i) {
        x[static_cast<std::size_t>(i)] = -100;
    }
    const FrameSpan kept{10, 90};
    EXPECT_EQ(snapBoundaries(x, {10, 38, 90}, kept), (Frames{10, 40, 90}));
    // 43 and 44 would both reach a crossing, but the second would land on the first's frame.
    EXPECT_EQ(snapBoundaries(x, {10, 43, 44, 90}, kept), (Frames{10, 40, 47, 90}));
    EXPECT_EQ(snapBoundaries(x, {10, 41, 42, 90}, kept), (Frames{10, 40, 42, 90}));
    // The kept range's own ends stay where the trim put them.
    EXPECT_EQ(snapBoundaries(x, {41, 60, 46}, {41, 46}), (Frames{41, 60, 46}));
}

/// One hit of a generated loop: its first frame, its peak level, how fast it dies away and
/// what it is made of.
struct Hit {
    std::int64_t frame;
    double peakDbfs;
    double decayMs = 40.0;
    double toneHz = 0.0; ///< 0: noise
};

struct LoopCase {
    const char* name;
    std::int64_t frames;
    std::vector<Hit> hits;
    /// A steady hum before everything else, in dBFS peak; none when at or below −120.
    double humDbfs = -130.0;
    bool isNoiseFloor = false;
    /// A slice before the first hit is expected (the hum is sound there).
    bool isLeadingSlice = false;
};

/// The loop of `c`: its hits added up, over uniform noise that stays below −60 dBFS when asked.
std::vector<std::int16_t> loopOf(const LoopCase& c) {
    std::vector<double> mix(static_cast<std::size_t>(c.frames), 0.0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (const Hit& hit : c.hits) {
        const double peak = 32767.0 * std::pow(10.0, hit.peakDbfs / 20.0);
        for (std::int64_t i = 0; hit.frame + i < c.frames; ++i) {
            const double t = static_cast<double>(i) / 24000.0;
            const double shape =
                hit.toneHz > 0.0 ? std::sin(2.0 * M_PI * hit.toneHz * t) : uniform(random);
            mix[static_cast<std::size_t>(hit.frame + i)] +=
                peak * shape * std::exp(-t * 1000.0 / hit.decayMs);
        }
    }
    const double hum = 32767.0 * std::pow(10.0, c.humDbfs / 20.0);
    std::vector<std::int16_t> x(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double v = mix[i] + hum * std::sin(2.0 * M_PI * 110.0 * static_cast<double>(i) / 24000.0);
        if (c.isNoiseFloor) {
            v += 32.0 * uniform(random); // peaks just under −60 dBFS
        }
        x[i] = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
    }
    return x;
}

/// Checks that every hit of `hitFrames` starts exactly one slice, from 12 ms before it to 3 ms
/// after it, and that nothing else does (but the leading slice when expected).
void expectOneSlicePerHit(const Frames& boundaries, const Frames& hitFrames, std::int64_t end,
                          bool isLeadingSlice) {
    ASSERT_GE(boundaries.size(), 2u);
    EXPECT_EQ(boundaries.back(), end);
    Frames starts(boundaries.begin(), boundaries.end() - 1);
    if (isLeadingSlice) {
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.front(), 0);
        starts.erase(starts.begin());
    }
    ASSERT_EQ(starts.size(), hitFrames.size()) << ::testing::PrintToString(starts);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_GE(starts[i], hitFrames[i] - 12 * kMs) << "hit " << i << " at " << hitFrames[i];
        EXPECT_LE(starts[i], hitFrames[i] + 3 * kMs) << "hit " << i << " at " << hitFrames[i];
    }
    for (std::size_t i = 1; i < boundaries.size() - 1; ++i) {
        EXPECT_GE(boundaries[i] - boundaries[i - 1], 30 * kMs);
    }
}

class OnsetLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(OnsetLoops, EveryHitStartsExactlyOneSlice) {
    const LoopCase& c = GetParam();
    const std::vector<std::int16_t> x = loopOf(c);
    Frames hitFrames;
    for (const Hit& hit : c.hits) {
        hitFrames.push_back(hit.frame);
    }
    const Frames boundaries = onsetBoundaries(x, {0, c.frames}, kOnsetRiseDbDefault);
    expectOneSlicePerHit(boundaries, hitFrames, c.frames, c.isLeadingSlice);
}

std::string caseName(const ::testing::TestParamInfo<LoopCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Loops, OnsetLoops,
    ::testing::Values(
        // Loud and soft hits in turn, silence before the first: that silence is left out.
        LoopCase{"Levels",
                 24000 * 2,
                 {{100 * kMs, -3},
                  {350 * kMs, -30},
                  {600 * kMs, -12},
                  {850 * kMs, -24},
                  {1100 * kMs, -6},
                  {1350 * kMs, -30},
                  {1600 * kMs, -18}}},
        // Each tail still rings 15–20 dB under its peak when the next hit comes.
        LoopCase{"OverlappingTails",
                 24000 * 2,
                 {{0, -20, 120, 0},
                  {250 * kMs, -12, 120, 180},
                  {500 * kMs, -12, 150, 0},
                  {750 * kMs, -6, 120, 90},
                  {1000 * kMs, -3, 200, 0},
                  {1300 * kMs, -3, 150, 220}}},
        LoopCase{"NoiseFloor",
                 24000,
                 {{200 * kMs, -30, 30}, {450 * kMs, -9, 60, 150}, {700 * kMs, -24, 30}},
                 -130.0,
                 true},
        LoopCase{"HitAtFrameZero", 12000, {{0, -6, 50, 60}, {250 * kMs, -6, 50, 60}}},
        // A flam: the second stroke 35 ms after the first.
        LoopCase{"TwoHits35MsApart", 12000, {{100 * kMs, -6, 8}, {135 * kMs, -6, 30}}},
        // A soft hum before the first hit is sound: it keeps a slice of its own.
        LoopCase{"HumBeforeTheFirstHit",
                 24000,
                 {{300 * kMs, -6}, {600 * kMs, -12}},
                 -40.0,
                 false,
                 true}),
    caseName);

TEST(OnsetDetector, ASoundWithNoHitStaysOneSlice) {
    // A tone swelling slowly out of silence to −6 dBFS over 2 s, and digital silence.
    std::vector<std::int16_t> swell(48000);
    for (std::size_t i = 0; i < swell.size(); ++i) {
        const double t = static_cast<double>(i) / 24000.0;
        swell[i] = static_cast<std::int16_t>(
            std::lround(16384.0 * (t / 2.0) * (t / 2.0) * std::sin(2.0 * M_PI * 220.0 * t)));
    }
    EXPECT_EQ(onsetBoundaries(swell, {0, 48000}, kOnsetRiseDbDefault), (Frames{0, 48000}));
    const std::vector<std::int16_t> silence(24000, 0);
    EXPECT_EQ(onsetBoundaries(silence, {0, 24000}, kOnsetRiseDbDefault), (Frames{0, 24000}));
}

TEST(OnsetDetector, LooksOnlyWithinTheTrimAndTheRiseDecidesWhatCounts) {
    LoopCase c{"", 24000, {{100 * kMs, -6}, {400 * kMs, -30, 40}, {700 * kMs, -6}}};
    const std::vector<std::int16_t> x = loopOf(c);
    // Kept from 300 ms on: the first hit is not there, and the range starts in its quiet tail.
    const Frames within = onsetBoundaries(x, {300 * kMs, 24000}, kOnsetRiseDbDefault);
    ASSERT_EQ(within.size(), 4u);
    EXPECT_EQ(within.front(), 300 * kMs);
    EXPECT_EQ(within.back(), 24000);
    // A soft hit after a loud one needs a small rise; at 40 dB of rise only hits out of
    // near-silence count.
    EXPECT_EQ(onsetBoundaries(x, {0, 24000}, 40.0).size() + 1,
              onsetBoundaries(x, {0, 24000}, kOnsetRiseDbDefault).size());
}

/// A loop of the drum sounds sox made at build time (kick, snare, hats, a tom), played as a
/// drummer would: hats running on, kick and snare over them, each sound's tail under the next.
TEST(OnsetDetector, ALoopOfDrumSoundsMadeBySox) {
    const auto load = [](const char* name) {
        return zelk::loadWorkingSound(std::string(ZELK_DRUMS_DIR) + "/" + name + ".wav").samples;
    };
    const std::vector<std::vector<std::int16_t>> drums = {load("kick"), load("snare"), load("hat"),
                                                          load("tom")};
    enum { Kick, Snare, Hat, Tom };
    struct Stroke {
        int drum;
        std::int64_t ms;
        double gainDb;
    };
    const std::vector<Stroke> strokes = {
        {Kick, 0, 0},       {Hat, 250, -10},  {Snare, 500, -2}, {Hat, 750, -14},
        {Kick, 1000, -1},   {Kick, 1250, -4}, {Snare, 1500, 0}, {Hat, 1750, -20},
        {Tom, 1875, -6},    {Kick, 2000, -3}, {Hat, 2250, -12}, {Snare, 2500, -8},
        {Snare, 2625, -16}, {Kick, 2750, -2}, {Tom, 3000, -4},  {Hat, 3250, -24},
    };
    const std::int64_t frames = 3500 * kMs;
    std::vector<double> mix(static_cast<std::size_t>(frames), 0.0);
    Frames hitFrames;
    for (const Stroke& s : strokes) {
        const std::int64_t at = s.ms * kMs;
        hitFrames.push_back(at);
        const double gain = std::pow(10.0, s.gainDb / 20.0);
        const auto& drum = drums[static_cast<std::size_t>(s.drum)];
        for (std::size_t i = 0; i < drum.size() && at + static_cast<std::int64_t>(i) < frames;
             ++i) {
            mix[static_cast<std::size_t>(at) + i] += gain * drum[i];
        }
    }
    std::vector<std::int16_t> x(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        x[i] = static_cast<std::int16_t>(std::clamp(std::lround(mix[i]), -32768L, 32767L));
    }
    expectOneSlicePerHit(onsetBoundaries(x, {0, frames}, kOnsetRiseDbDefault), hitFrames, frames,
                         false);
}

} // namespace
