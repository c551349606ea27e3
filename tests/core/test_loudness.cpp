// The loudness measure against a model kept here, written from the definition alone (the two
// K-weighting filters derived for 24 kHz from their analogue prototypes, then the mean square of
// every 400 ms window starting at a multiple of 100 ms), and against libebur128's momentary
// loudness read after every 100 ms; then the loudness match over sounds of different character.
#include "loudness/loudness_match.hpp"
#include "loudness/momentary_loudness.hpp"
#include "preview/sound_figures.hpp"
#include "shaping/apply_edits.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ebur128.h>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using zelk::Sound;
using zelk::loudness::highestMomentaryLoudness;
using zelk::loudness::MatchMeasure;
using zelk::loudness::MatchOutcome;
using Samples = std::vector<std::int16_t>;

constexpr double kRate = 24000.0;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/// The high shelf of the head's effect: +4 dB above about 1.7 kHz.
Biquad shelf() {
    const double f0 = 1681.974450955533;
    const double gainDb = 3.999843853973347;
    const double q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / kRate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

/// The high pass that leaves out what is below about 38 Hz.
Biquad highPass() {
    const double f0 = 38.13547087602444;
    const double q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / kRate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

/// The model: nothing for an empty sound or one below −70 LUFS.
std::optional<double> modelLoudness(const Samples& sound) {
    if (sound.empty()) {
        return std::nullopt;
    }
    const std::size_t step = 2400;
    const std::size_t window = 9600;
    const std::size_t windows = (sound.size() + step - 1) / step;
    std::vector<double> weighted((windows - 1) * step + window, 0.0);
    Biquad first = shelf();
    Biquad second = highPass();
    for (std::size_t k = 0; k < weighted.size(); ++k) {
        const double x = k < sound.size() ? sound[k] / 32768.0 : 0.0;
        weighted[k] = second.step(first.step(x));
    }
    double highest = -HUGE_VAL;
    for (std::size_t w = 0; w < windows; ++w) {
        double sum = 0.0;
        for (std::size_t k = w * step; k < w * step + window; ++k) {
            sum += weighted[k] * weighted[k];
        }
        highest = std::max(highest, -0.691 + 10.0 * std::log10(sum / window));
    }
    return highest >= -70.0 ? std::optional<double>(highest) : std::nullopt;
}

/// libebur128's figure: the momentary loudness after each 100 ms block, from the fourth on
/// (before it, its window would start before the sound), the sound padded with silence.
std::optional<double> libraryLoudness(const Samples& sound) {
    if (sound.empty()) {
        return std::nullopt;
    }
    const auto destroy = [](ebur128_state* state) { ebur128_destroy(&state); };
    const std::unique_ptr<ebur128_state, decltype(destroy)> state(
        ebur128_init(1, 24000, EBUR128_MODE_M), destroy);
    const std::size_t step = 2400;
    const std::size_t blocks = (sound.size() + step - 1) / step + 3;
    std::array<double, 2400> block{};
    double highest = -HUGE_VAL;
    for (std::size_t b = 0; b < blocks; ++b) {
        for (std::size_t k = 0; k < step; ++k) {
            const std::size_t at = b * step + k;
            block[k] = at < sound.size() ? sound[at] / 32768.0 : 0.0;
        }
        ebur128_add_frames_double(state.get(), block.data(), step);
        double momentary = -HUGE_VAL;
        if (b >= 3 && ebur128_loudness_momentary(state.get(), &momentary) == EBUR128_SUCCESS) {
            highest = std::max(highest, momentary);
        }
    }
    return highest >= -70.0 ? std::optional<double>(highest) : std::nullopt;
}

Samples tone(double seconds, double dbfs, double hz = 1000.0) {
    const double amp = 32768.0 * std::pow(10.0, dbfs / 20.0);
    Samples out(static_cast<std::size_t>(std::lround(seconds * kRate)));
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = static_cast<std::int16_t>(
            std::lround(amp * std::sin(2.0 * std::numbers::pi * hz * k / kRate)));
    }
    return out;
}

/// A synthetic kick: a sine falling from 150 Hz to 50 Hz, dying away within about 250 ms.
Samples kick(double seconds) {
    Samples out(static_cast<std::size_t>(std::lround(seconds * kRate)));
    double phase = 0.0;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = k / kRate;
        phase += 2.0 * std::numbers::pi * (50.0 + 100.0 * std::exp(-t / 0.03)) / kRate;
        out[k] =
            static_cast<std::int16_t>(std::lround(29000.0 * std::exp(-t / 0.04) * std::sin(phase)));
    }
    return out;
}

/// A hand clap's like: white noise in three quick bursts, then a short tail.
Samples clap() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    Samples out(static_cast<std::size_t>(0.3 * kRate));
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = k / kRate;
        const double burst = std::fmod(t, 0.012);
        const double envelope =
            t < 0.036 ? std::exp(-burst / 0.003) : std::exp(-(t - 0.036) / 0.05);
        out[k] = static_cast<std::int16_t>(std::lround(12000.0 * envelope * noise(random)));
    }
    return out;
}

struct MeasureCase {
    std::string name;
    Samples sound;
    std::optional<double> known; ///< a figure known from elsewhere, when there is one
};

TEST(MomentaryLoudness, AgreesWithTheModel) {
    const std::vector<MeasureCase> cases = {
        {"1 kHz at -20 dBFS, 1 s", tone(1.0, -20.0), -22.98},
        {"1 kHz at -20 dBFS, 50 ms", tone(0.05, -20.0), std::nullopt},
        {"kick of 250 ms", kick(0.25), std::nullopt},
        {"kick of 1 s", kick(1.0), std::nullopt},
        {"one frame", Samples{20000}, std::nullopt},
        {"silence", Samples(24000, 0), std::nullopt},
        {"1 kHz at -80 dBFS", tone(1.0, -80.0), std::nullopt},
        {"nothing", Samples{}, std::nullopt},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> measured = highestMomentaryLoudness(c.sound);
        const std::optional<double> model = modelLoudness(c.sound);
        const std::optional<double> library = libraryLoudness(c.sound);
        ASSERT_EQ(measured.has_value(), model.has_value());
        ASSERT_EQ(measured.has_value(), library.has_value());
        if (measured) {
            EXPECT_NEAR(*measured, *model, 0.001);
            EXPECT_NEAR(*measured, *library, 0.001);
        }
        if (c.known) {
            EXPECT_NEAR(*measured, *c.known, 0.005);
        }
    }
    // Whole windows of the sound: the 50 ms tone reads 10·log10(50/400) below the long one.
    EXPECT_NEAR(*highestMomentaryLoudness(tone(0.05, -20.0)),
                *highestMomentaryLoudness(tone(1.0, -20.0)) + 10.0 * std::log10(50.0 / 400.0),
                0.05);
    // The tail kept barely moves it.
    EXPECT_NEAR(*highestMomentaryLoudness(kick(0.25)), *highestMomentaryLoudness(kick(1.0)), 0.1);
    EXPECT_FALSE(highestMomentaryLoudness(Samples(24000, 0)).has_value());
    EXPECT_FALSE(highestMomentaryLoudness(tone(1.0, -80.0)).has_value());
}

// --- The match ----------------------------------------------------------------------------

double loudnessAfter(const Samples& sound, const zelk::shaping::SoundEdits& edits) {
    return *highestMomentaryLoudness(zelk::shaping::applyEdits(Sound{sound}, edits).samples);
}

double peakAfter(const Samples& sound, const zelk::shaping::SoundEdits& edits) {
    return zelk::preview::soundFigures(zelk::shaping::applyEdits(Sound{sound}, edits).samples)
        .peakDbfs;
}

struct Matched {
    std::vector<zelk::shaping::SoundEdits> edits;
    zelk::loudness::LoudnessMatch match;
};

Matched matchAll(const std::vector<Samples>& sounds,
                 const std::vector<zelk::shaping::SoundEdits>& before,
                 std::optional<double> target) {
    std::vector<MatchMeasure> measures;
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        measures.push_back(zelk::loudness::matchMeasureOf(Sound{sounds[k]}, before[k]));
    }
    Matched out{{}, zelk::loudness::matchLoudness(measures, target)};
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        out.edits.push_back(zelk::loudness::withMatchedGain(before[k], out.match.sounds[k]));
    }
    return out;
}

TEST(LoudnessMatch, SoundsOfDifferentCharacterEndTogether) {
    const std::vector<Samples> sounds = {kick(0.5), clap(), tone(0.8, -30.0, 440.0)};
    // Edits of their own, a level among them: the match replaces the level, keeps the rest.
    std::vector<zelk::shaping::SoundEdits> before(3);
    before[0].fadeOutMs = 100;
    before[1].level = zelk::shaping::Level::Normalize;
    before[1].levelDb = -12;
    before[2].trimStart = 240;
    before[2].isRemoveDc = true;
    const Matched matched = matchAll(sounds, before, std::nullopt);
    ASSERT_TRUE(matched.match.targetLufs.has_value());
    double highestPeak = -HUGE_VAL;
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(matched.match.sounds[k].outcome, MatchOutcome::Matched);
        EXPECT_EQ(matched.edits[k].level, zelk::shaping::Level::Gain);
        EXPECT_EQ(matched.edits[k].fadeOutMs, before[k].fadeOutMs);
        EXPECT_EQ(matched.edits[k].trimStart, before[k].trimStart);
        EXPECT_NEAR(loudnessAfter(sounds[k], matched.edits[k]), *matched.match.targetLufs, 0.05);
        const double peak = peakAfter(sounds[k], matched.edits[k]);
        EXPECT_LE(peak, -1.0 + 1e-3);
        highestPeak = std::max(highestPeak, peak);
    }
    // The loudest they can all reach: one of them stands at the ceiling.
    EXPECT_NEAR(highestPeak, -1.0, 0.02);
}

TEST(LoudnessMatch, ATargetTooLoudForOneHoldsItAtItsPeak) {
    const std::vector<Samples> sounds = {kick(0.5), tone(0.8, -30.0, 440.0), tone(1.0, -80.0)};
    const std::vector<zelk::shaping::SoundEdits> before(3);
    // A sine can reach −8 LUFS under a peak of −1 dBFS; a kick, all peak, cannot.
    const Matched matched = matchAll(sounds, before, -8.0);
    EXPECT_EQ(matched.match.sounds[0].outcome, MatchOutcome::HeldByPeak);
    EXPECT_NEAR(peakAfter(sounds[0], matched.edits[0]), -1.0, 0.01);
    EXPECT_LT(loudnessAfter(sounds[0], matched.edits[0]), -8.5);
    EXPECT_EQ(matched.match.sounds[1].outcome, MatchOutcome::Matched);
    EXPECT_NEAR(loudnessAfter(sounds[1], matched.edits[1]), -8.0, 0.05);
    // Too quiet to measure: left as it was.
    EXPECT_EQ(matched.match.sounds[2].outcome, MatchOutcome::TooQuiet);
    EXPECT_EQ(matched.edits[2], before[2]);
}

TEST(LoudnessMatch, NothingMeasurableHasNoTarget) {
    const std::vector<MatchMeasure> measures = {{std::nullopt, -80.0}, {std::nullopt, -HUGE_VAL}};
    const zelk::loudness::LoudnessMatch match = zelk::loudness::matchLoudness(measures, {});
    EXPECT_FALSE(match.targetLufs.has_value());
    ASSERT_EQ(match.sounds.size(), 2u);
    EXPECT_EQ(match.sounds[0].outcome, MatchOutcome::TooQuiet);
    // A sound that would need more than the gain's range stops at its end.
    const std::vector<MatchMeasure> far = {{-65.0, -60.0}, {-10.0, -1.0}};
    const zelk::loudness::LoudnessMatch ranged = zelk::loudness::matchLoudness(far, -10.0);
    EXPECT_EQ(ranged.sounds[0].outcome, MatchOutcome::HeldByGainRange);
    EXPECT_EQ(ranged.sounds[0].gainDb, 48.0);
    EXPECT_EQ(ranged.sounds[1].gainDb, 0.0);
}

} // namespace
