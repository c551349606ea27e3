// The stretch edit: its length is exact, it keeps a tone's pitch and a drum hit's attack, and it
// gives the same samples every time.
#include "limits.hpp"
#include "shaping/apply_edits.hpp"
#include "shaping/sound_edits.hpp"
#include "shaping/time_stretch.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

using zelk::SAMPLE_RATE;
using zelk::Sound;
using zelk::shaping::applyEdits;
using zelk::shaping::editedFrameCount;
using zelk::shaping::SoundEdits;

Sound toneOf(double hz, std::int64_t frames, double amplitude = 12000.0) {
    Sound sound;
    for (std::int64_t k = 0; k < frames; ++k) {
        sound.samples.push_back(static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2.0 * std::numbers::pi * hz * k / SAMPLE_RATE))));
    }
    return sound;
}

/// A synthetic drum hit, as a trimmed drum sample starts: a burst of noise decaying in 15 ms
/// over a 60 Hz body decaying in 150 ms, half a second in all.
Sound drumHit() {
    Sound sound;
    std::uint32_t seed = 12345;
    for (int k = 0; k < SAMPLE_RATE / 2; ++k) {
        seed = seed * 1664525U + 1013904223U;
        const double noise = (static_cast<double>(seed >> 8) / (1U << 24)) * 2.0 - 1.0;
        const double t = static_cast<double>(k) / SAMPLE_RATE;
        const double value =
            14000.0 * noise * std::exp(-t / 0.015) +
            14000.0 * std::sin(2.0 * std::numbers::pi * 60.0 * t) * std::exp(-t / 0.150);
        sound.samples.push_back(static_cast<std::int16_t>(std::lround(value)));
    }
    return sound;
}

SoundEdits stretchedBy(double ratio) {
    SoundEdits edits;
    edits.stretch = ratio;
    return edits;
}

/// The frequency of a tone from its rising zero crossings, over the middle of the sound.
double frequencyOf(const Sound& sound) {
    const std::size_t from = sound.samples.size() / 5;
    const std::size_t to = sound.samples.size() - from;
    std::size_t first = 0;
    std::size_t last = 0;
    int crossings = 0;
    for (std::size_t k = from + 1; k < to; ++k) {
        if (sound.samples[k - 1] < 0 && sound.samples[k] >= 0) {
            first = crossings == 0 ? k : first;
            last = k;
            ++crossings;
        }
    }
    return (crossings - 1) * static_cast<double>(SAMPLE_RATE) / static_cast<double>(last - first);
}

/// The energy of `frames` frames from `start`, in dB.
double energyDb(const Sound& sound, std::size_t start, std::size_t frames) {
    double sum = 0.0;
    for (std::size_t k = start; k < start + frames; ++k) {
        sum += static_cast<double>(sound.samples[k]) * sound.samples[k];
    }
    return 10.0 * std::log10(sum);
}

TEST(TimeStretch, TheLengthIsTheKeptFramesTimesTheRatioRounded) {
    const struct {
        std::int64_t frames;
        double ratio;
        std::int64_t expected;
    } cases[] = {
        {24000, 0.5, 12000},  {24000, 2.0, 48000}, {24001, 0.8, 19201}, // 19200.8
        {12345, 0.97, 11975},                                           // 11974.65
        {1001, 0.5, 501},                                               // 500.5 rounds up
        {240, 1.25, 300},     {7, 0.5, 4},
    };
    for (const auto& c : cases) {
        const Sound tone = toneOf(440.0, c.frames);
        EXPECT_EQ(editedFrameCount(c.frames, stretchedBy(c.ratio)), c.expected) << c.frames;
        EXPECT_EQ(applyEdits(tone, stretchedBy(c.ratio)).frameCount(), c.expected)
            << c.frames << " × " << c.ratio;
    }
    // The stretch counts the kept frames, after the trim.
    SoundEdits trimmed = stretchedBy(0.8);
    trimmed.trimStart = 1000;
    trimmed.trimEnd = 11000;
    EXPECT_EQ(editedFrameCount(24000, trimmed), 8000);
    EXPECT_EQ(applyEdits(toneOf(440.0, 24000), trimmed).frameCount(), 8000);
}

TEST(TimeStretch, AToneKeepsItsPitch) {
    const Sound tone = toneOf(440.0, SAMPLE_RATE);
    for (const double ratio : {0.5, 0.8, 1.25, 2.0}) {
        EXPECT_NEAR(frequencyOf(applyEdits(tone, stretchedBy(ratio))), 440.0, 4.4) << ratio;
    }
}

TEST(TimeStretch, ADrumHitKeepsTheEnergyOfItsFirstTenMilliseconds) {
    const Sound hit = drumHit();
    for (const double ratio : {0.8, 0.75, 0.5, 1.5}) {
        EXPECT_NEAR(energyDb(applyEdits(hit, stretchedBy(ratio)), 0, 240), energyDb(hit, 0, 240),
                    1.5)
            << ratio;
    }
}

TEST(TimeStretch, TheSameSoundGivesTheSameSamples) {
    const Sound hit = drumHit();
    EXPECT_EQ(applyEdits(hit, stretchedBy(0.83)).samples,
              applyEdits(hit, stretchedBy(0.83)).samples);
}

TEST(TimeStretch, ARatioOfOneLeavesTheSoundUntouched) {
    const Sound hit = drumHit();
    EXPECT_EQ(zelk::shaping::stretchSamples(hit.samples, 1.0), hit.samples);
    SoundEdits edits = stretchedBy(1.0);
    edits.isRemoveDc = true;
    edits.fadeOutMs = 20.0;
    SoundEdits without;
    without.isRemoveDc = true;
    without.fadeOutMs = 20.0;
    EXPECT_EQ(applyEdits(hit, edits).samples, applyEdits(hit, without).samples);
    EXPECT_TRUE(stretchedBy(1.0).isEmpty());
}

TEST(TimeStretch, FadesCountInTheStretchedSoundsOwnMilliseconds) {
    // A fade-out of 10 ms ends the stretched sound at 0 over its own last 240 frames.
    SoundEdits edits = stretchedBy(0.5);
    edits.fadeOutMs = 10.0;
    const Sound out = applyEdits(toneOf(440.0, 4800), edits);
    ASSERT_EQ(out.frameCount(), 2400);
    EXPECT_EQ(out.samples.back(), 0);
}

TEST(TimeStretch, TheEditIsSaidInWords) {
    SoundEdits edits = stretchedBy(0.8);
    edits.isRemoveDc = true;
    EXPECT_EQ(zelk::shaping::editsInWords(edits),
              (std::vector<std::string>{"remove DC", "stretch to 0.8"}));
}

} // namespace
