// The tail cut against hand-worked cases: the level is the kept part's peak times 10^(dB/20).
#include "shaping/sound_edits.hpp"
#include "shaping/tail_cut.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

using zelk::Sound;
using zelk::shaping::SoundEdits;
using zelk::shaping::tailCut;

/// 2,000 frames: a peak of 10,000 at frame 100, 100 at 300, 40 at 500 and 31 at 900.
/// At −50 dB the level is 31.62…, so frame 500 is the last to reach it; at −40 dB (100) frame
/// 300 is.
Sound decay() {
    Sound sound{std::vector<std::int16_t>(2000, 0)};
    // Frames 300 and 900 hold negative values, so the cut has to compare magnitudes: by signed
    // value, the −40 dB case would end after frame 100 and not after 300.
    for (const auto& [frame, value] : {std::pair{100, 10000}, {300, -100}, {500, 40}, {900, -31}}) {
        sound.samples[frame] = static_cast<std::int16_t>(value);
    }
    return sound;
}

// `end` is exclusive: an end of 501 keeps frame 500 as the last one.
SoundEdits trimmed(std::int64_t start, std::int64_t end, double fadeOutMs = 0.0) {
    SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    edits.fadeOutMs = fadeOutMs;
    return edits;
}

TEST(TailCut, EndsTheTrimAfterTheLastFrameAtTheLevelWithATenMillisecondFade) {
    const struct {
        const char* name;
        Sound sound;
        SoundEdits edits;
        double tailDb;
        // Holds nothing when there is nothing to cut. A trim that already ends at 501 gets no 10
        // ms fade either, and in the four-frame sound the level is 5000 × 10^(−2.5) ≈ 15.8, which
        // the closing 200 reaches.
        std::optional<SoundEdits> expected;
    } cases[] = {
        {"default level", decay(), {}, -50.0, trimmed(0, 501, 10.0)},
        {"a higher level", decay(), {}, -40.0, trimmed(0, 301, 10.0)},
        {"within a trim, whose start stays", decay(), trimmed(50, 400), -50.0,
         trimmed(50, 301, 10.0)},
        {"a longer fade-out stays", decay(), trimmed(0, zelk::shaping::kSoundEnd, 25.0), -50.0,
         trimmed(0, 501, 25.0)},
        {"a trim already at the cut", decay(), trimmed(0, 501), -50.0, std::nullopt},
        {"the last frame reaches the level", Sound{{0, 5000, 0, 200}}, {}, -50.0, std::nullopt},
        {"a silent sound", Sound{std::vector<std::int16_t>(100, 0)}, {}, -50.0, std::nullopt},
        {"an empty sound", Sound{}, {}, -50.0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tailCut(c.sound, c.edits, c.tailDb), c.expected) << c.name;
    }
}

TEST(TailCut, KeepsTheOtherEdits) {
    SoundEdits edits;
    edits.isRemoveDc = true;
    edits.stretch = 0.9;
    edits.fadeInMs = 3.0;
    // Without a level argument the cut lands where −50 dB puts it in the table above.
    const auto cut = tailCut(decay(), edits);
    // Stops the test here on an empty result, since the lines below dereference it.
    ASSERT_TRUE(cut.has_value());
    EXPECT_TRUE(cut->isRemoveDc);
    EXPECT_EQ(cut->stretch, 0.9);
    EXPECT_EQ(cut->fadeInMs, 3.0);
    // The end counts frames before stretching: a stretch of 0.9 leaves it at 501, not about 451.
    EXPECT_EQ(cut->trimEnd, 501);
}

} // namespace
