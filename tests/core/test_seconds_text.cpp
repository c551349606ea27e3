#include "intake/seconds_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SecondsText, WorkedExamples) {
    const struct {
        std::int64_t frames;
        const char* seconds;
        const char* counter;
    } cases[] = {
        {0, "0.00", "00.00/50.00[秒]"},         {1, "0.00", "00.00/50.00[秒]"},
        {12, "0.00", "00.00/50.00[秒]"},        {120, "0.01", "00.01/50.00[秒]"},
        {360, "0.02", "00.02/50.00[秒]"},       {1080, "0.05", "00.05/50.00[秒]"},
        {3000, "0.13", "00.13/50.00[秒]"},      {3240, "0.14", "00.14/50.00[秒]"},
        {36000, "1.50", "01.50/50.00[秒]"},     {42000, "1.75", "01.75/50.00[秒]"},
        {1199999, "50.00", "50.00/50.00[秒]"}, {1200000, "50.00", "50.00/50.00[秒]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zelk::secondsText(c.frames), c.seconds) << c.frames;
        EXPECT_EQ(zelk::timeCounterText(c.frames), c.counter) << c.frames;
    }
}

// The exact decimal of f / 24000 rounded half up, computed independently with long division
// on the decimal digits, for every count the window can show.
TEST(SecondsText, EveryFrameCountMatchesExactDecimalRounding) {
    for (std::int64_t f = 0; f <= 1200000; ++f) {
        // thousandths and the remainder decide the rounding of the hundredths digit
        const std::int64_t thousandths = f * 1000 / 24000;
        const bool exactHalfOrMore = thousandths % 10 >= 5;
        const std::int64_t hundredths = thousandths / 10 + (exactHalfOrMore ? 1 : 0);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%lld.%02lld",
                      static_cast<long long>(hundredths / 100),
                      static_cast<long long>(hundredths % 100));
        ASSERT_EQ(zelk::secondsText(f), expected) << f;
    }
}

TEST(SecondsText, FileCounter) {
    EXPECT_EQ(zelk::fileCounterText(0), "00/32[ファイル]");
    EXPECT_EQ(zelk::fileCounterText(7), "07/32[ファイル]");
    EXPECT_EQ(zelk::fileCounterText(32), "32/32[ファイル]");
}

} // namespace
