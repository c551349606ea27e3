// Snapping trims to zero crossings: cases worked out by hand, then a plain reference model that
// lists every crossing and picks the nearest, compared on random signals.
#include "shaping/apply_edits.hpp"
#include "shaping/zero_crossing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zelk::shaping {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// FrameSpan; in the anonymous namespace below it would not be found.
void PrintTo(const FrameSpan& span, std::ostream* os) {
    *os << "[" << span.start << ", " << span.end << ")";
}
} // namespace zelk::shaping

namespace {

using zelk::shaping::FrameSpan;
using zelk::shaping::isZeroCrossing;
using zelk::shaping::kSnapReachFrames;
using zelk::shaping::SnappedEnds;
using zelk::shaping::snapSpan;
using zelk::shaping::snapToZeroCrossing;

using Samples = std::vector<std::int16_t>;

/// `frames` frames of ±100, positive at first and changing sign at each of `flips`, so that
/// exactly those frames (and 0 and `frames`) are crossings.
Samples flipping(std::int64_t frames, std::initializer_list<std::int64_t> flips) {
    Samples x(static_cast<std::size_t>(frames));
    std::int16_t value = 100;
    auto next = flips.begin();
    for (std::int64_t i = 0; i < frames; ++i) {
        // The iterator moves on only when its frame is met, so `flips` must be ascending and
        // without repeats: one that is out of order is never met and blocks those after it.
        if (next != flips.end() && *next == i) {
            value = static_cast<std::int16_t>(-value);
            ++next;
        }
        x[static_cast<std::size_t>(i)] = value;
    }
    return x;
}

// Works on its own copy. Between two frames of 100 the zero adds one crossing, at `frame` itself;
// the frame after it is none. A frame outside the sound throws, through `at`.
Samples withZeroAt(Samples x, std::int64_t frame) {
    x.at(static_cast<std::size_t>(frame)) = 0;
    return x;
}

/// 1 s of a 50 Hz wave of ±1000 around 5000: it never passes zero.
Samples offsetWave() {
    Samples x(24000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Half a period is 24000 / 50 / 2 = 240 frames, so the wave stands at 6000 and 4000 by
        // turns and no neighbours differ in sign.
        x[i] = static_cast<std::int16_t>(5000 + ((i / 240) % 2 == 0 ? 1000 : -1000));
    }
    return x;
}

TEST(ZeroCrossing, DefinitionAtEveryKindOfFrame) {
    const Samples x{5, 3, -2, -4, 0, 0, 6, 7, -1};
    // 0 and 9 are the ends; 2 and 8 change sign; 4 and 5 are zeros; 6 follows a zero and is not.
    const std::vector<bool> expected{true, false, true,  false, true,
                                     true, false, false, true,  true};
    for (std::int64_t i = 0; i <= 9; ++i) {
        EXPECT_EQ(isZeroCrossing(x, i), expected[static_cast<std::size_t>(i)]) << "frame " << i;
    }
    EXPECT_FALSE(isZeroCrossing(x, -1));
    EXPECT_FALSE(isZeroCrossing(x, 10));
    // In an empty sound frame 0 is the start and the end at once, and still counts.
    EXPECT_TRUE(isZeroCrossing(Samples{}, 0));
}

// One call of snapToZeroCrossing: `expected` equals `frame` where nothing is in reach.
struct FrameCase {
    const char* name;
    Samples x;
    std::int64_t frame;
    std::int64_t expected;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

// The reach is 240 frames, both ways and inclusive. From 1000, a crossing at 760 or 1240 is taken,
// while 759 and 1241 are 241 away and leave the frame alone. The same reach holds from outside the
// sound: 2100 comes back to the end at 2000, kSoundEnd does not.
const FrameCase kFrameCases[] = {
    {"StaysOnACrossing", flipping(2000, {1000}), 1000, 1000},
    {"MovesToTheNearest", flipping(2000, {900, 1010}), 1000, 1010},
    {"MovesBackToTheNearest", flipping(2000, {993, 1010}), 1000, 993},
    {"TieGoesToTheEarlier", flipping(2000, {990, 1010}), 1000, 990},
    {"ReachesExactly240Back", flipping(2000, {760}), 1000, 760},
    {"ReachesExactly240On", flipping(2000, {1240}), 1000, 1240},
    {"NoneInReachStays", flipping(2000, {759, 1241}), 1000, 1000},
    {"FirstFrameIsACrossing", flipping(2000, {}), 200, 0},
    {"SoundEndIsACrossing", flipping(2000, {}), 1900, 2000},
    {"ExactZeroIsACrossing", withZeroAt(flipping(2000, {}), 1100), 1000, 1100},
    {"FrameAfterAZeroIsNot", withZeroAt(flipping(2000, {}), 1100), 1150, 1100},
    {"DcOffsetHasNone", offsetWave(), 12000, 12000},
    {"PastTheEndReachesTheEnd", flipping(2000, {}), 2100, 2000},
    {"FarPastTheEndStays", flipping(2000, {}), zelk::shaping::kSoundEnd, zelk::shaping::kSoundEnd},
};

class SnapFrameCases : public testing::TestWithParam<FrameCase> {};

TEST_P(SnapFrameCases, MovesToTheRuleSCrossing) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(snapToZeroCrossing(c.x, c.frame), c.expected);
}

// The case name becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Frames, SnapFrameCases, testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One call of snapSpan: `shortest` is the least length the moved span may have, and `ends` says
// which bounds may move.
struct SpanCase {
    const char* name;
    Samples x;
    FrameSpan span;
    std::int64_t shortest;
    SnappedEnds ends;
    FrameSpan expected;
};

void PrintTo(const SpanCase& c, std::ostream* os) {
    *os << c.name;
}

// A result that is too short is refused whole. 995 and 1005 both go to 1000, which leaves 0
// frames, so neither moves. 990 and 1110 go to 1000 and 1100, a length of 100: refused when
// `shortest` is 101, taken when it is 100. In the last case the fixed end at 1000 counts too, as
// the start would land on it.
const SpanCase kSpanCases[] = {
    {"BothEndsMove", flipping(2000, {1000, 1500}), {990, 1520}, 1, SnappedEnds::Both, {1000, 1500}},
    {"ToBothEndsOfTheSound", flipping(2000, {}), {100, 1900}, 1, SnappedEnds::Both, {0, 2000}},
    {"NoneInReachKeepsBoth", offsetWave(), {5000, 9000}, 1, SnappedEnds::Both, {5000, 9000}},
    {"EmptyResultMovesNeither",
     flipping(2000, {1000}),
     {995, 1005},
     1,
     SnappedEnds::Both,
     {995, 1005}},
    {"ShorterThanShortestMovesNeither",
     flipping(2000, {1000, 1100}),
     {990, 1110},
     101,
     SnappedEnds::Both,
     {990, 1110}},
    {"ExactlyShortestMoves",
     flipping(2000, {1000, 1100}),
     {990, 1110},
     100,
     SnappedEnds::Both,
     {1000, 1100}},
    {"OnlyTheStart",
     flipping(2000, {1000, 1100}),
     {990, 1110},
     1,
     SnappedEnds::Start,
     {1000, 1110}},
    {"OnlyTheEnd", flipping(2000, {1000, 1100}), {990, 1110}, 1, SnappedEnds::End, {990, 1100}},
    {"OnlyTheStartOntoTheEnd",
     flipping(2000, {1000}),
     {990, 1000},
     1,
     SnappedEnds::Start,
     {990, 1000}},
};

class SnapSpanCases : public testing::TestWithParam<SpanCase> {};

TEST_P(SnapSpanCases, MovesTheEndsOrNeither) {
    const SpanCase& c = GetParam();
    EXPECT_EQ(snapSpan(c.x, c.span, c.shortest, c.ends), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Spans, SnapSpanCases, testing::ValuesIn(kSpanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reference: every crossing listed from the definition, read as a product of neighbours,
// then the nearest in reach by a plain scan.
std::vector<std::int64_t> crossingsOf(const Samples& x) {
    const auto n = static_cast<std::int64_t>(x.size());
    // Frame 0 goes in without a look at the samples, so the list is never empty, even for an empty
    // sound.
    std::vector<std::int64_t> crossings{0};
    for (std::int64_t i = 1; i < n; ++i) {
        const long long product = static_cast<long long>(x[static_cast<std::size_t>(i - 1)]) *
                                  x[static_cast<std::size_t>(i)];
        // The product is negative only when the neighbours have opposite signs. For −4, 0, 6 the
        // products are 0 and 0: the zero itself counts by the first test, and the 6 after it does
        // not.
        if (x[static_cast<std::size_t>(i)] == 0 || product < 0) {
            crossings.push_back(i);
        }
    }
    // For an empty sound the end is frame 0, which is already in the list.
    if (n > 0) {
        crossings.push_back(n);
    }
    return crossings;
}

std::int64_t referenceSnap(const std::vector<std::int64_t>& crossings, std::int64_t frame) {
    std::optional<std::int64_t> best;
    for (const std::int64_t c : crossings) {
        const std::int64_t distance = std::llabs(c - frame);
        // The strict comparison settles ties. The list is ascending, so with 990 and 1010 around
        // 1000 the first one found, 990, stays. A list in another order would break the rule that
        // the earlier crossing wins.
        if (distance <= 240 && (!best || distance < std::llabs(*best - frame))) {
            best = c;
        }
    }
    return best.value_or(frame);
}

TEST(ZeroCrossing, AgreesWithTheReferenceOnRandomSignals) {
    // The reference has 240 written out, so a changed reach stops the test here instead of showing
    // up as puzzling mismatches.
    ASSERT_EQ(kSnapReachFrames, 240);
    // The fixed seed repeats the same signals from run to run, so the round and frame printed on a
    // failure can be found again.
    std::mt19937 random(20261218);
    for (int round = 0; round < 400; ++round) {
        // A length of 0 is in the range, so empty sounds are tried as well.
        const auto n = std::uniform_int_distribution<std::int64_t>(0, 3000)(random);
        // A wandering walk: a small step keeps crossings rare, a large one makes them dense;
        // a narrow range of values puts exact zeros in.
        const int step = std::uniform_int_distribution<int>(1, 400)(random);
        const int limit = std::uniform_int_distribution<int>(1, 2000)(random);
        std::uniform_int_distribution<int> stepOf(-step, step);
        Samples x(static_cast<std::size_t>(n));
        int value = std::uniform_int_distribution<int>(-limit, limit)(random);
        for (auto& s : x) {
            // The clamp keeps the walk within ±2000 at the widest, so the cast to 16 bits loses
            // nothing.
            value = std::clamp(value + stepOf(random), -limit, limit);
            s = static_cast<std::int16_t>(value);
        }
        const std::vector<std::int64_t> crossings = crossingsOf(x);
        // 300 frames beyond both ends is more than the reach: −240 still snaps to 0, while −241
        // stays where it is.
        std::uniform_int_distribution<std::int64_t> frameOf(-300, n + 300);
        for (int k = 0; k < 50; ++k) {
            const std::int64_t frame = frameOf(random);
            ASSERT_EQ(snapToZeroCrossing(x, frame), referenceSnap(crossings, frame))
                << "round " << round << ", frame " << frame;

            std::int64_t start = frameOf(random);
            std::int64_t end = frameOf(random);
            if (end < start) {
                std::swap(start, end);
            }
            const auto shortest = std::uniform_int_distribution<std::int64_t>(1, 600)(random);
            // Relies on 0, 1 and 2 being the values of the enumerators. A value that is neither
            // Start nor End is expected to move both bounds.
            const auto ends = static_cast<SnappedEnds>(random() % 3);
            // A bound that may not move keeps the frame asked for, and each one that may is
            // snapped on its own.
            FrameSpan expected{ends == SnappedEnds::End ? start : referenceSnap(crossings, start),
                               ends == SnappedEnds::Start ? end : referenceSnap(crossings, end)};
            // The length is tested after the move, and both bounds fall back together. A span
            // asked for shorter than `shortest` still moves if snapping makes it long enough.
            if (expected.end - expected.start < shortest) {
                expected = {start, end};
            }
            ASSERT_EQ(snapSpan(x, {start, end}, shortest, ends), expected)
                << "round " << round << ", span " << start << "-" << end;
        }
    }
}

} // namespace

namespace {

/// A 100 Hz wave of 8,000 riding on an offset of 4,000, one second long: raw, it passes zero
/// only where the wave is at −4,000, which DC removal leaves at about −18 dBFS.
Samples waveOnAnOffset() {
    // The values run from −4000 to 12000, well inside 16 bits, and a period is 24000 / 100 = 240
    // frames.
    Samples x(24000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<std::int16_t>(
            std::lround(4000.0 + 8000.0 * std::sin(2.0 * M_PI * 100.0 * i / 24000.0 + 0.3)));
    }
    return x;
}

TEST(WrittenZero, WithDcRemovalTheCutLandsWhereTheWrittenSoundPassesZero) {
    const Samples x = waveOnAnOffset();
    zelk::shaping::SoundEdits edits;
    edits.isRemoveDc = true;
    edits.level = zelk::shaping::Level::Gain;
    edits.levelDb = 6.0;
    // 63 whole periods of the wave: their mean is the offset.
    const FrameSpan asked{5000, 20120};
    // The zero is measured on the span asked for, before any snapping, and then handed to snapSpan
    // as the level to cross.
    const int zero = zelk::shaping::writtenZero(x, edits, asked);
    EXPECT_NEAR(zero, 4000, 1);

    // Writes the sound with the given trim and gives the sizes of its first and last samples. The
    // end is exclusive, so the last sample is the one just before the cut.
    const auto writtenEnds = [&](const FrameSpan& trim) {
        const zelk::Sound written =
            zelk::shaping::applyEdits(zelk::Sound{x}, zelk::shaping::withTrim(edits, trim));
        return std::pair(std::abs(written.samples.front()), std::abs(written.samples.back()));
    };
    // One step of the wave, doubled by the gain: 8,000 · 2π · 100 / 24,000 · 2 ≈ 420.
    constexpr int kOneStep = 420;
    const auto [snappedFirst, snappedLast] =
        writtenEnds(snapSpan(x, asked, 1, SnappedEnds::Both, zero));
    // The sample at a crossing and the one before it lie on either side of the zero, so neither is
    // more than a step away. The exact step is 209.4 · 1.995 ≈ 417.9, which leaves about 2 for
    // rounding.
    EXPECT_LE(snappedFirst, kOneStep);
    EXPECT_LE(snappedLast, kOneStep);
    // The raw sound's crossings put both cuts near 8,000 after the gain.
    const auto [rawFirst, rawLast] = writtenEnds(snapSpan(x, asked));
    // A raw sample near 0 becomes about −4000 once the offset is taken away, and 6 dB brings it to
    // about −7980; 6000 leaves room for where between two samples the wave crosses.
    EXPECT_GT(rawFirst, 6000);
    EXPECT_GT(rawLast, 6000);
}

TEST(WrittenZero, WithoutDcRemovalItIsTheRawZero) {
    const Samples x = waveOnAnOffset();
    zelk::shaping::SoundEdits edits;
    edits.level = zelk::shaping::Level::Normalize;
    edits.levelDb = -1.0;
    edits.fadeInMs = 20.0;
    // Level and fades scale the samples around zero and do not shift them, so only DC removal can
    // move the zero.
    EXPECT_EQ(zelk::shaping::writtenZero(x, edits, {5000, 20000}), 0);
    // An empty trim has no mean to take away.
    edits.isRemoveDc = true;
    // The start at 30000 lies past the 24000 frames, so nothing is kept even though the end is
    // open.
    EXPECT_EQ(zelk::shaping::writtenZero(x, edits, {30000, zelk::shaping::kSoundEnd}), 0);
}

} // namespace
