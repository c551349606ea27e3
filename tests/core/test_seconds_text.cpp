#include "intake/seconds_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SecondsText, WorkedExamples) {
    const struct {
        std::int64_t frames;
        const char* seconds;
    } cases[] = {
        {0, "0.00"},     {1, "0.00"},     {12, "0.00"},       {120, "0.01"},
        {360, "0.02"},   {1080, "0.05"},  {3000, "0.13"},     {3240, "0.14"},
        {36000, "1.50"}, {42000, "1.75"}, {1199999, "50.00"}, {1200000, "50.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zelk::secondsText(c.frames), c.seconds) << c.frames;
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

} // namespace
