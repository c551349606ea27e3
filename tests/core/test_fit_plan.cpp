// The fit plan against hand-worked lists: the silence first, then the tails, then the least
// even time-compression, each way on every ticked sound before the next is tried.
#include "shaping/apply_edits.hpp"
#include "shaping/fit_plan.hpp"
#include "shaping/sound_edits.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using zelk::Sound;
using zelk::shaping::FitSlot;
using zelk::shaping::kSoundEnd;
using zelk::shaping::planFit;
using zelk::shaping::SoundEdits;

std::int64_t seconds(double s) {
    return std::llround(s * 24000.0);
}

SoundEdits trim(double start, double end, double fadeOutMs = 0.0) {
    SoundEdits edits;
    edits.trimStart = seconds(start);
    edits.trimEnd = seconds(end);
    edits.fadeOutMs = fadeOutMs;
    return edits;
}

SoundEdits stretched(SoundEdits edits, double ratio) {
    edits.stretch = ratio;
    return edits;
}

/// A sound file of `length` seconds whose silence trim keeps [silenceStart, silenceEnd) and
/// whose tail cut then ends at tailEnd.
FitSlot file(double length, double silenceStart, double silenceEnd, double tailEnd) {
    FitSlot slot;
    slot.uneditedFrames = seconds(length);
    slot.afterSilence =
        silenceStart == 0 && silenceEnd == length ? SoundEdits{} : trim(silenceStart, silenceEnd);
    slot.afterTail = tailEnd == silenceEnd ? slot.afterSilence : trim(silenceStart, tailEnd, 10.0);
    return slot;
}

FitSlot plain(double length) {
    return file(length, 0, length, length);
}

FitSlot unticked(FitSlot slot) {
    slot.isTicked = false;
    return slot;
}

FitSlot bank(FitSlot slot) {
    slot.isBankSound = true;
    return slot;
}

TEST(FitPlan, TakesEachWayOnEveryTickedSoundBeforeTheNext) {
    const struct {
        const char* name;
        std::vector<FitSlot> slots;
        double target;
        double floor;
        std::vector<SoundEdits> expected;
        std::int64_t total;
        std::int64_t missing;
    } cases[] = {
        {"already within: nothing changes",
         {file(4, 1, 4, 3), plain(5)},
         10,
         0.8,
         {{}, {}},
         seconds(9),
         0},
        {"the silence suffices: no tail is cut",
         {file(6, 0.5, 5.5, 4.5), file(5, 0.5, 5, 4)},
         10,
         0.8,
         {trim(0.5, 5.5), trim(0.5, 5)},
         seconds(9.5),
         0},
        {"the tails after the silence",
         {file(6, 0.2, 6, 4.2), file(5, 0, 5, 4.5)},
         10,
         0.8,
         {trim(0.2, 4.2, 10), trim(0, 4.5, 10)},
         seconds(8.5),
         0},
        // 192,000 r + 96,000 r ≤ 240,000: r ≤ 0.833…, so 0.83.
        {"the least even compression, in hundredths",
         {plain(8), plain(4)},
         10,
         0.8,
         {stretched({}, 0.83), stretched({}, 0.83)},
         159360 + 79680,
         0},
        // The bank sound takes its trims without the fade; the unticked file keeps its
        // silence; only the ticked file is compressed: 2.5 + 4 + 4 r ≤ 10, r ≤ 0.875.
        {"bank sounds take trims, unticked sounds nothing",
         {bank(file(4, 0, 3, 2.5)), unticked(file(4, 0, 2, 1)), plain(4)},
         10,
         0.8,
         {trim(0, 2.5), {}, stretched({}, 0.87)},
         seconds(2.5) + seconds(4) + 83520,
         0},
        {"a target it cannot meet goes to the floor and says what is missing",
         {file(21, 1, 21, 20)},
         10,
         0.8,
         {stretched(trim(1, 20, 10), 0.8)},
         seconds(15.2),
         seconds(5.2)},
        {"a floor of 1 compresses nothing", {plain(11)}, 10, 1.0, {{}}, seconds(11), seconds(1)},
    };
    for (const auto& c : cases) {
        std::vector<FitSlot> slots = c.slots;
        const auto plan = planFit(slots, seconds(c.target), c.floor);
        EXPECT_EQ(plan.edits, c.expected) << c.name;
        EXPECT_EQ(plan.totalFrames, c.total) << c.name;
        EXPECT_EQ(plan.missingFrames, c.missing) << c.name;
        EXPECT_EQ(plan.fits(), c.missing == 0) << c.name;
    }
}

TEST(FitPlan, KeepsEditsAlreadySetAndNeverLengthensAStretch) {
    // A sound already compressed further keeps its ratio; the other edits stay as they were.
    FitSlot faster = plain(8);
    faster.edits = stretched({}, 0.6);
    faster.edits.isRemoveDc = true;
    faster.afterSilence = faster.afterTail = faster.edits;
    FitSlot other = plain(6);
    // 115,200 + 144,000 r ≤ 120,000 · 2: r ≤ 0.866…, so 0.86.
    const auto plan = planFit({faster, other}, seconds(10), 0.8);
    EXPECT_EQ(plan.edits[0], faster.edits);
    EXPECT_EQ(plan.edits[1], stretched({}, 0.86));
    EXPECT_EQ(plan.stretch, 0.86);
    EXPECT_TRUE(plan.fits());
}

TEST(FitPlan, FindsTheSilenceAndTheTailOfASound) {
    // 100 silent frames, 2,400 frames at 10,000 fading linearly to 0 over 2,400 more, then
    // 1,000 silent frames.
    Sound sound{std::vector<std::int16_t>(100, 0)};
    sound.samples.insert(sound.samples.end(), 2400, 10000);
    for (int k = 0; k < 2400; ++k) {
        sound.samples.push_back(static_cast<std::int16_t>(10000 - k * 10000 / 2400));
    }
    sound.samples.insert(sound.samples.end(), 1000, 0);
    const auto ways = zelk::shaping::fitWays(sound, {}, -20.0);
    // The silence trim keeps 10 ms either side of frames 100 … 4899 (the last at or above
    // 32.8, i.e. −60 dBFS, is 10000 − k·10000/2400 ≥ 33: k ≤ 2392, frame 4892).
    EXPECT_EQ(ways.afterSilence.trimStart, 0);
    EXPECT_EQ(ways.afterSilence.trimEnd, 4892 + 1 + 240);
    // −20 dB under 10,000 is 1,000: the last frame at or above is k = 2160, frame 4660.
    EXPECT_EQ(ways.afterTail.trimEnd, 4661);
    EXPECT_EQ(ways.afterTail.fadeOutMs, 10.0);
}

} // namespace
