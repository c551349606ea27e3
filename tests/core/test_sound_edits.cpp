// The edits of a slot's sound against values worked out by hand from their definitions: each
// sample is round(...) half away from zero, limited to 16 bits, so every expected number below
// is exact.
#include "shaping/apply_edits.hpp"
#include "shaping/silence_trim.hpp"
#include "shaping/sound_edits.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using zelk::Sound;
using zelk::shaping::applyEdits;
using zelk::shaping::FrameSpan;
using zelk::shaping::kSoundEnd;
using zelk::shaping::Level;
using zelk::shaping::SoundEdits;

using Samples = std::vector<std::int16_t>;

Sound soundOf(Samples samples) {
    return Sound{std::move(samples)};
}

/// `frames` frames of silence with the given frames set.
Sound silenceWith(std::int64_t frames, const std::vector<std::pair<std::int64_t, int>>& set) {
    // Starts from all zeros; at() below makes a frame outside the length throw instead of writing
    // past the samples.
    Sound sound{Samples(static_cast<std::size_t>(frames), 0)};
    for (const auto& [frame, value] : set) {
        sound.samples.at(static_cast<std::size_t>(frame)) = static_cast<std::int16_t>(value);
    }
    return sound;
}

// Thresholds whose magnitude 32768 · 10^(T/20) comes out as an exact integer, so that a frame
// can sit exactly on it. The tests check that premise first.
const double kThresholdOf1000 = 20.0 * std::log10(1000.0 / 32768.0);
// With a magnitude of 1, every non-zero sample counts as sound.
const double kThresholdOf1 = 20.0 * std::log10(1.0 / 32768.0);
// A gain whose factor is exactly one half: products land on halves, which show the rounding.
const double kHalfDb = 20.0 * std::log10(0.5);

// EXPECT_EQ compares the doubles exactly on purpose. If rounding left the threshold a hair above
// 1000, a sample of 1000 would fall short and the boundary cases below would fail for a reason
// that has nothing to do with the search.
TEST(SilenceTrim, ThresholdsUsedHereAreExact) {
    EXPECT_EQ(zelk::shaping::silenceThreshold(kThresholdOf1000), 1000.0);
    EXPECT_EQ(zelk::shaping::silenceThreshold(kThresholdOf1), 1.0);
    EXPECT_EQ(std::pow(10.0, kHalfDb / 20.0), 0.5);
}

// One sound and threshold with the span to keep; nullopt means that no frame reaches the
// threshold, which is not the same as an empty span.
struct SilenceCase {
    const char* name;
    Sound sound;
    double thresholdDbfs;
    std::optional<FrameSpan> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SilenceCase; a failing case is then shown by its name and not as raw bytes.
void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

// The span runs from 240 frames before the first loud frame to 240 after the last, with an
// exclusive end: a single loud frame 500 gives [260, 741). Both ends are limited to the sound, so
// frames 100 and 950 of 1000 give [0, 1000). Just below 0 dBFS the two full scales differ:
// −0.00001 dBFS is a magnitude of about 32,767.96, which 32767 misses, while −32768 reaches any
// threshold up to 0 dBFS. The computed thresholds must stay defined above this table, which copies
// them during initialization.
const SilenceCase kSilenceCases[] = {
    // 1000 and -1000 reach a threshold of exactly 1000; 999 does not.
    {"FrameExactlyAtTheThresholdCounts",
     silenceWith(2000, {{400, 999}, {500, 1000}, {600, -1000}, {700, 999}}), kThresholdOf1000,
     FrameSpan{500 - 240, 600 + 1 + 240}},
    {"FramesJustBelowTheThresholdDoNot", silenceWith(2000, {{500, 999}, {600, -999}}),
     kThresholdOf1000, std::nullopt},
    // −60 dBFS is a magnitude of 32.768: 33 reaches it, 32 does not.
    {"DefaultThresholdBetween32And33", silenceWith(2000, {{300, 32}, {800, -33}, {1500, 33}}),
     -60.0, FrameSpan{800 - 240, 1500 + 1 + 240}},
    {"PadClippedAtBothEnds", silenceWith(1000, {{100, 5000}, {950, -5000}}), -60.0,
     FrameSpan{0, 1000}},
    {"SoundAtTheVeryFirstAndLastFrame", silenceWith(1000, {{0, 1}, {999, -1}}), kThresholdOf1,
     FrameSpan{0, 1000}},
    {"SingleFrame", silenceWith(1000, {{500, -32768}}), -0.001, FrameSpan{260, 741}},
    {"PositiveFullScaleFallsShortJustBelowZero", silenceWith(1000, {{100, 32767}}), -0.00001,
     std::nullopt},
    {"SilenceReachesNothing", silenceWith(1000, {}), -120.0, std::nullopt},
    {"EmptySound", Sound{}, -60.0, std::nullopt},
};

class SilenceTrimCases : public testing::TestWithParam<SilenceCase> {};

TEST_P(SilenceTrimCases, FindsTheSpan) {
    const SilenceCase& c = GetParam();
    EXPECT_EQ(zelk::shaping::silenceTrim(c.sound, c.thresholdDbfs), c.expected);
}

// The case name becomes part of the test name, so it must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bounds, SilenceTrimCases, testing::ValuesIn(kSilenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A hand trim already set on a sound and the span that a silence trim inside it must give, or
// nullopt if nothing in it is loud enough.
struct WithinCase {
    const char* name;
    SoundEdits edits;
    std::optional<FrameSpan> expected;
};

void PrintTo(const WithinCase& c, std::ostream* os) {
    *os << c.name;
}

// Leaves every other edit at its default, so only the hand trim can affect the search.
SoundEdits trimmedTo(std::int64_t start, std::int64_t end) {
    SoundEdits e;
    e.trimStart = start;
    e.trimEnd = end;
    return e;
}

// Sound from frame 1000 to frame 9000 of 10,000; a silence trim of all of it keeps
// [760, 9241).
const Sound kSoundInTheMiddle = silenceWith(10000, {{1000, 5000}, {5000, 5000}, {9000, -5000}});

// Only loud frames inside the hand trim count, and the padding is limited to that trim. From 2000
// to 8000 the only loud frame is 5000, giving [4760, 5241); from 900 to 9100 the padded [760,
// 9241) is cut back to the trim. The range 1001 to 4999 just misses the loud frames at 1000 and
// 5000.
const WithinCase kWithinCases[] = {
    {"UntrimmedSearchesTheWholeSound", SoundEdits{}, FrameSpan{760, 9241}},
    {"AHandTrimInsideTheSoundIsKeptAsItIs", trimmedTo(2000, 8000), FrameSpan{4760, 5241}},
    {"NeverWidensPastAHandTrim", trimmedTo(900, 9100), FrameSpan{900, 9100}},
    {"NarrowsAWideHandTrim", trimmedTo(100, 9900), FrameSpan{760, 9241}},
    {"NothingAboveTheThresholdInsideIt", trimmedTo(1001, 4999), std::nullopt},
    {"AnEndPastTheSoundKeepsWhatIsLeft", trimmedTo(4000, 20000), FrameSpan{4760, 9241}},
};

class SilenceTrimWithinCases : public testing::TestWithParam<WithinCase> {};

// The sound and the −60 dBFS threshold are the same for each case; only the hand trim varies.
TEST_P(SilenceTrimWithinCases, StaysInsideTheTrim) {
    const WithinCase& c = GetParam();
    EXPECT_EQ(zelk::shaping::silenceTrimWithin(kSoundInTheMiddle, c.edits, -60.0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(HandTrims, SilenceTrimWithinCases, testing::ValuesIn(kWithinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Input samples, the edits to apply and the exact samples that must come out.
struct EditCase {
    const char* name;
    Samples in;
    SoundEdits edits;
    Samples expected;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

// The start is included and the end is not: trim(1, 4) on five samples keeps indexes 1, 2 and 3.
// An end of kSoundEnd leaves the end open.
SoundEdits trim(std::int64_t start, std::int64_t end) {
    SoundEdits e;
    e.trimStart = start;
    e.trimEnd = end;
    return e;
}

SoundEdits removeDc() {
    SoundEdits e;
    e.isRemoveDc = true;
    return e;
}

// The meaning of dB depends on kind: for Gain it is the change to apply, for Normalize the peak
// level to reach in dBFS.
SoundEdits level(Level kind, double dB, bool isRemoveDc = false) {
    SoundEdits e;
    e.level = kind;
    e.levelDb = dB;
    e.isRemoveDc = isRemoveDc;
    return e;
}

// Lengths are in milliseconds at 24 frames each, and 0 means no fade on that side.
SoundEdits fades(double inMs, double outMs) {
    SoundEdits e;
    e.fadeInMs = inMs;
    e.fadeOutMs = outMs;
    return e;
}

// Sets each kind of edit at once, to show the order in which they are applied. The trim keeps six
// of the eight samples in the combined case; the wording test reuses these edits with a longer
// trim.
SoundEdits allEdits() {
    SoundEdits e = trim(1, 7);
    e.isRemoveDc = true;
    e.level = Level::Normalize;
    e.levelDb = -3.0;
    e.fadeInMs = 0.125;   // 3 frames
    e.fadeOutMs = 0.0834; // 2.0016 → 2 frames
    return e;
}

// The steps run as trim, DC removal, level, fade-in, fade-out, each rounding to whole samples
// before the next, so swapping two steps changes the results. At 48 dB the factor is about 251.19:
// 130 gives 32,654.5…, rounded to 32,655, while 131 would already pass full scale. A fade-in
// starts at exactly 0 and a fade-out ends at exactly 0.
const EditCase kEditCases[] = {
    {"TrimKeepsStartToEnd", {1, 2, 3, 4, 5}, trim(1, 4), {2, 3, 4}},
    {"TrimEndPastTheSoundStopsAtItsEnd", {1, 2, 3}, trim(1, 99), {2, 3}},
    {"TrimStartPastTheSoundKeepsNothing", {1, 2, 3}, trim(5, kSoundEnd), {}},

    // Mean 25.25 → 25.
    {"DcSubtractsTheRoundedMean", {10, 20, 30, 41}, removeDc(), {-15, -5, 5, 16}},
    // Means of 1.5 and −1.5 round away from zero.
    {"DcMeanHalfRoundsUp", {1, 2}, removeDc(), {-1, 0}},
    {"DcMeanMinusHalfRoundsDown", {-1, -2}, removeDc(), {1, 0}},
    // Sum −65,537, mean −16,384.25 → −16,384: 32,767 + 16,384 is limited to 32,767.
    {"DcIsLimited", {32767, -32768, -32768, -32768}, removeDc(), {32767, -16384, -16384, -16384}},
    // The mean of the kept frames only: 2, not 501.
    {"DcOfTheKeptFramesOnly",
     {1000, 1, 3, 1000},
     [] {
         // Built in place because the case needs a trim and DC removal together.
         SoundEdits e = trim(1, 3);
         e.isRemoveDc = true;
         return e;
     }(),
     {-1, 1}},

    {"GainZeroDbChangesNothing",
     {-32768, -1, 0, 1, 12345, 32767},
     level(Level::Gain, 0.0),
     {-32768, -1, 0, 1, 12345, 32767}},
    // ×0.5: halves round away from zero (1.5 → 2, −1.5 → −2, 0.5 → 1, −0.5 → −1).
    {"GainRoundsHalvesAwayFromZero",
     {3, -3, 1, -1, 32767, -32768},
     level(Level::Gain, kHalfDb),
     {2, -2, 1, -1, 16384, -16384}},
    // ×1.99526…: 1000 → 1995.26, 20000 and −20000 clip.
    {"GainClips",
     {1000, -1000, 20000, -20000},
     level(Level::Gain, 6.0),
     {1995, -1995, 32767, -32768}},
    {"GainMaxClips", {200, -131, 130}, level(Level::Gain, 48.0), {32767, -32768, 32655}},

    {"NormalizeSilenceChangesNothing", {0, 0, 0}, level(Level::Normalize, -1.0), {0, 0, 0}},
    // Peak 32,768 at 0 dBFS: ×32767/32768, 16,383.5 → 16,384.
    {"NormalizeNegativePeak", {-32768, 16384, 0}, level(Level::Normalize, 0.0), {-32767, 16384, 0}},
    // The target is 32,767 · 0.5 = 16,383.5 → 16,384 for the peak of 32,767.
    {"NormalizeToHalfScale",
     {32767, -32767, 2},
     level(Level::Normalize, kHalfDb),
     {16384, -16384, 1}},
    // The peak is taken after the DC removal: 100, not 1,100.
    {"NormalizePeakAfterDc",
     {1100, 1100, 900, 900},
     level(Level::Normalize, 0.0, true),
     {32767, 32767, -32767, -32767}},

    // 1 ms = 24 frames: frame k becomes round(1000 · k / 24).
    {"FadeInOneMs", Samples(26, 1000), fades(1.0, 0.0), {0,   42,  83,  125,  167, 208, 250,
                                                         292, 333, 375, 417,  458, 500, 542,
                                                         583, 625, 667, 708,  750, 792, 833,
                                                         875, 917, 958, 1000, 1000}},
    {"FadeOutOneMs",
     Samples(26, -1000),
     fades(0.0, 1.0),
     {-1000, -1000, -958, -917, -875, -833, -792, -750, -708, -667, -625, -583, -542,
      -500,  -458,  -417, -375, -333, -292, -250, -208, -167, -125, -83,  -42,  0}},
    // 5,000 ms on 4 frames: the fades span the sound, the fade-out after the fade-in
    // (50 · 1/4 and 25 · 2/4 are 12.5 → 13).
    {"FadesLongerThanTheSound", {100, 100, 100, 100}, fades(5000.0, 5000.0), {0, 13, 13, 0}},
    {"FadeInLongerThanTheSound", {100, 100, 100, 100}, fades(5000.0, 0.0), {0, 25, 50, 75}},
    // 0.0625 ms = 1.5 frames → 2; 0.02 ms = 0.48 frames → none.
    {"FadeFramesRoundHalfAway", {100, 100, 100, 100}, fades(0.0625, 0.02), {0, 50, 100, 100}},

    // Kept {7, 1000, 3000, −1000, 9, 5}; mean 503.5 → 504: {−497, 496, 2496, −1504, −495, −499};
    // ×10^(−3/20)·32767/2496 = 9.29377…: {−4619, 4610, 23197, −13978, −4600, −4638}; fade-in
    // of 3 frames: 0, 4610/3 → 1537, 23197·2/3 → 15465; fade-out of 2: −4600/2 → −2300, 0.
    {"AllEditsTogether",
     {5, 7, 1000, 3000, -1000, 9, 5, -20},
     allEdits(),
     {0, 1537, 15465, -13978, -2300, 0}},
};

class EditCases : public testing::TestWithParam<EditCase> {};

TEST_P(EditCases, GiveTheSamplesWorkedOutByHand) {
    const EditCase& c = GetParam();
    const Sound edited = applyEdits(soundOf(c.in), c.edits);
    EXPECT_EQ(edited.samples, c.expected);
    // editedFrameCount works from the length alone, so it must agree with what applyEdits really
    // keeps, including 0 frames when the trim starts past the end.
    EXPECT_EQ(zelk::shaping::editedFrameCount(static_cast<std::int64_t>(c.in.size()), c.edits),
              edited.frameCount());
}

INSTANTIATE_TEST_SUITE_P(Steps, EditCases, testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundEdits, NoEditGivesTheSoundBitForBit) {
    Samples samples;
    for (int i = 0; i < 4096; ++i) {
        // The odd multiplier makes the 4096 values distinct and spreads them over the 16-bit
        // range, starting at −32768, then −24849. The largest product, 4095 · 7919, still fits an
        // int.
        samples.push_back(static_cast<std::int16_t>((i * 7919) % 65536 - 32768));
    }
    const Sound sound = soundOf(samples);
    EXPECT_TRUE(SoundEdits{}.isEmpty());
    EXPECT_EQ(applyEdits(sound, SoundEdits{}).samples, samples);
    // Set but changing nothing: the whole sound, 0 dB, fades too short for a frame.
    SoundEdits neutral = trim(0, 4096);
    neutral.level = Level::Gain;
    // 0.01 ms is 0.24 frames, which rounds to none.
    neutral.fadeInMs = 0.01;
    // isEmpty() asks whether an edit is set, not whether it would change a sample.
    EXPECT_FALSE(neutral.isEmpty());
    EXPECT_EQ(applyEdits(sound, neutral).samples, samples);
}

// Without a level, levelDb has no effect, so equality and isEmpty() must ignore it; otherwise a
// leftover value would make two identical sounds look different.
TEST(SoundEdits, LevelDbCountsOnlyWithALevel) {
    SoundEdits a;
    SoundEdits b;
    b.levelDb = -12.0;
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b.isEmpty());
    // Once both have a level, the differing dB values count.
    a.level = b.level = Level::Gain;
    EXPECT_NE(a, b);
}

// A bank's sound is trimmed as code bytes rather than samples, with the same inclusive start and
// exclusive end: trim(1, 5) keeps the four codes at indexes 1 to 4.
TEST(SoundEdits, TrimOfABanksCodesKeepsTheSameFrames) {
    const std::vector<std::uint8_t> codes = {64, 10, 20, 30, 127, 64};
    EXPECT_EQ(zelk::shaping::trimmedCodes(codes, trim(1, 5)),
              (std::vector<std::uint8_t>{10, 20, 30, 127}));
    EXPECT_EQ(zelk::shaping::trimmedCodes(codes, SoundEdits{}), codes);
}

TEST(SoundEdits, RangesIncludeTheirEndsButZeroDbfsThreshold) {
    using namespace zelk::shaping;
    // Each ordered comparison with NaN is false, so a range check written as "not below and not
    // above" would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(kSilenceThresholdDbfsRange.contains(-120.0));
    // The one end that is left out: at 0 dBFS the magnitude would be 32,768, which only a sample
    // of −32768 could reach.
    EXPECT_FALSE(kSilenceThresholdDbfsRange.contains(0.0));
    EXPECT_FALSE(kSilenceThresholdDbfsRange.contains(-120.001));
    EXPECT_TRUE(kGainDbRange.contains(48.0));
    EXPECT_FALSE(kGainDbRange.contains(48.001));
    EXPECT_TRUE(kNormalizeDbfsRange.contains(0.0));
    EXPECT_TRUE(kFadeMsRange.contains(5000.0));
    EXPECT_FALSE(kFadeMsRange.contains(-0.5));
    EXPECT_FALSE(kFadeMsRange.contains(nan));
}

// The phrases come in the order in which the edits are applied, and an empty set of edits gives no
// phrases.
TEST(SoundEdits, InWords) {
    EXPECT_TRUE(zelk::shaping::editsInWords(SoundEdits{}).empty());
    SoundEdits e = allEdits();
    // At 24,000 frames a second, 2880 is 0.120 s and 36000 is 1.500 s; the short trim from
    // allEdits() would be too small to show in three decimals.
    e.trimStart = 2880;
    e.trimEnd = 36000;
    EXPECT_EQ(
        zelk::shaping::editsInWords(e),
        (std::vector<std::string>{"trim to 0.120-1.500 s", "remove DC", "normalize to -3 dBFS",
                                  "fade in 0.125 ms", "fade out 0.0834 ms"}));
    // A positive gain carries its plus sign.
    EXPECT_EQ(zelk::shaping::editsInWords(level(Level::Gain, 2.5)),
              (std::vector<std::string>{"gain +2.5 dB"}));
    // An open end has no time to show, so the wording changes from a range to a start only.
    EXPECT_EQ(zelk::shaping::editsInWords(trim(24000, kSoundEnd)),
              (std::vector<std::string>{"trim from 1.000 s"}));
}

} // namespace
