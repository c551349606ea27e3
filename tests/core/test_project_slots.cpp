// A project's slots against the sounds they name: a bank's sound is found by its fingerprint
// under whatever number it has now, one that is no longer in the bank is refused, and the rule
// that decides which sounds fit a bank together.
#include "bank_fixture.hpp"
#include "error.hpp"
#include "limits.hpp"
#include "project/project_slot_check.hpp"
#include "project/slots_past_the_total.hpp"
#include "source/sound_fingerprint.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zelk::project;
using zelk::ErrorKind;
using zelk::SoundFingerprint;

// Holds slot checks to exact results. The first test puts one slot per row through checkSlot
// against a real two-sound bank. The other two touch no file: they give hand-made SlotCheck
// records to slotsPastTheTotal, which answers with one flag per slot. A record with a refusal
// counts for nothing there, and the others are added up in slot order, so their order decides
// which are flagged.
TEST(ProjectSlots, ABankSoundIsFoundByItsFingerprintUnderAnyNumberOrRefusedAsChanged) {
    zelktest::TempDir dir;
    const std::string bank = dir.file("old.mid");
    const std::vector<std::uint8_t> first = zelktest::codeRun(5000);
    const std::vector<std::uint8_t> second = zelktest::codeRun(7000, 30);
    zelktest::writeBank(bank, {first, second});
    const SoundFingerprint saved = zelk::fingerprintOf(second);
    SoundFingerprint otherCodes = saved;
    // Only the digest comes from another run of 7000 codes; the frame count stays that of the
    // saved sound, so this row is refused for its content alone.
    otherCodes.digest = zelk::fingerprintOf(zelktest::codeRun(7000, 31)).digest;
    SoundFingerprint otherLength = saved;
    // The mirror case: the digest still matches and only the length is one frame off, so both
    // parts must agree.
    otherLength.frames = 7001;
    constexpr int kChanged = -1;
    const struct {
        const char* what;
        int number;
        std::optional<SoundFingerprint> recorded;
        int foundAt;
    } cases[] = {
        {"recorded as it is", 1, saved, 1},
        {"an older project, by number alone", 1, std::nullopt, 1},
        {"the same length, other codes", 1, otherCodes, kChanged},
        {"another length", 1, otherLength, kChanged},
        {"moved to a lower number", 0, zelk::fingerprintOf(second), 1},
        {"moved to a higher number", 1, zelk::fingerprintOf(first), 0},
        {"a number past the bank's end, the sound still in it", 7, saved, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Slot slot{bank, c.number, {}, c.recorded};
        const SlotCheck check = checkSlot(slot, 4, dir.file("set.zsc"), {});
        if (c.foundAt != kChanged) {
            ASSERT_TRUE(check.ok()) << check.refusal;
            EXPECT_EQ(check.source.bankSound, c.foundAt);
            EXPECT_EQ(*check.source.codes, c.foundAt == 0 ? first : second);
            // The note must appear exactly when the number changed: a slot saved as 7 and found at
            // 1 has it, one saved as 1 and found there has none.
            EXPECT_EQ(check.diagnostics.find("is now sound") != std::string::npos,
                      c.foundAt != c.number);
            continue;
        }
        EXPECT_FALSE(check.ok());
        EXPECT_EQ(check.kind, ErrorKind::BankSoundChanged);
        EXPECT_EQ(check.refusal,
                  bank + ": sound 1 is not the sound slot 4 was saved with (it has changed since)");
    }
}

TEST(ProjectSlots, SoundsThatWouldPassTheTotalDoNotFitAndCountNothing) {
    constexpr std::int64_t kSecond = zelk::FRAME_NUM_MAX / zelk::SECOND_MAX;
    constexpr std::int64_t kMissing = -1;
    const struct {
        const char* what;
        std::vector<std::int64_t> frames;
        std::vector<bool> past;
    } cases[] = {
        {"exactly 50 s", {20 * kSecond, 20 * kSecond, 10 * kSecond}, {false, false, false}},
        {"one frame over", {25 * kSecond, 25 * kSecond, 1}, {false, false, true}},
        {"a shorter one after it fits",
         {30 * kSecond, 30 * kSecond, 10 * kSecond, 11 * kSecond},
         {false, true, false, true}},
        {"a missing sound counts nothing",
         {kMissing, 40 * kSecond, 20 * kSecond, 10 * kSecond},
         {false, false, true, false}},
        {"none", {}, {}},
    };
    // A flagged sound is not added to the sum. With 30, 30, 10 and 11 s, the second would make 60
    // and is flagged, the third makes 40 and fits, and the fourth would make 51 and is flagged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SlotCheck> checks(c.frames.size());
        for (std::size_t i = 0; i < checks.size(); ++i) {
            if (c.frames[i] == kMissing) {
                checks[i].refusal = "/gone.wav: not found";
            } else {
                checks[i].frames = c.frames[i];
            }
        }
        EXPECT_EQ(slotsPastTheTotal(checks), c.past);
    }
}

TEST(ProjectSlots, SlotsSavedWithoutRoomStayOutAndCountNothing) {
    constexpr std::int64_t kSecond = zelk::FRAME_NUM_MAX / zelk::SECOND_MAX;
    std::vector<SlotCheck> checks(3);
    checks[0].frames = 30 * kSecond;
    checks[1].frames = 30 * kSecond;
    checks[2].frames = 30 * kSecond;
    std::vector<zelk::project::Slot> slots(3);
    // By length alone the first slot would fit and the other two would not. With slots 0 and 2
    // marked, slot 0 no longer takes up its 30 s, so slot 1 fits.
    slots[0].noRoom = true;
    slots[2].noRoom = true;
    EXPECT_EQ(slotsPastTheTotal(checks, slots), (std::vector<bool>{true, false, true}));
    // A saved mark on a slot that cannot be used says nothing more.
    checks[0].refusal = "/gone.wav: not found";
    // Record 0 still carries 30 s of frames, but its refusal outranks both them and the mark, so
    // its flag drops to false.
    EXPECT_EQ(slotsPastTheTotal(checks, slots), (std::vector<bool>{false, false, true}));
}

} // namespace
