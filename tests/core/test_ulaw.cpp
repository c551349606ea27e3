/*
 * Pins the two conversions between 14-bit levels and 7-bit codes, first by tables and then by
 * sweeps over every input. The two sides use different offsets: the encoder takes 0 to 16383 with
 * the middle at 8192 and gives −64 to 63, while the decoder takes 0 to 127 and gives −8192 to
 * 8191. A round trip therefore adds 64 to a code or 8192 to a level in between.
 */
#include "zelklib/ulaw.hpp"

#include <gtest/gtest.h>

using zelklib::ulaw::convU14ToUlaw;
using zelklib::ulaw::convUlawToI14;

namespace {

constexpr double kMu = 127.0;

struct Case {
    int input;
    int expected;
};

TEST(Ulaw, EncoderTable) {
    // input -> signed code; the neighbours of every rounding boundary are included.
    const Case cases[] = {{0, -64},    {1, -63},   {2, -63},     {311, -63},   {312, -62},
                          {4096, -54}, {8189, -1}, {8190, 0},    {8191, 0},    {8192, 0},
                          {8193, 0},   {8194, 0},  {8195, 1},    {12288, 54},  {16072, 62},
                          {16073, 63}, {16383, 63}};
    for (const auto& c : cases) {
        EXPECT_EQ(convU14ToUlaw(c.input, kMu), c.expected) << "input " << c.input;
    }
}

TEST(Ulaw, DecoderTable) {
    const Case cases[] = {{0, -8192}, {1, -8191}, {2, -7579}, {63, -5},
                          {64, 0},    {65, 5},    {126, 7579}, {127, 8191}};
    for (const auto& c : cases) {
        EXPECT_EQ(convUlawToI14(c.input, kMu), c.expected) << "code " << c.input;
    }
}

TEST(Ulaw, EncoderIsMonotoneAndReachesEveryCode) {
    bool reached[128] = {};
    int previous = -64;
    for (int input = 0; input < 16384; ++input) {
        const int code = convU14ToUlaw(input, kMu);
        ASSERT_GE(code, previous) << "input " << input;
        ASSERT_GE(code, -64);
        ASSERT_LE(code, 63);
        EXPECT_EQ(code == -64, input == 0) << "only input 0 may give the reserved level";
        reached[code + 64] = true;
        previous = code;
    }
    for (int code = 0; code < 128; ++code) {
        EXPECT_TRUE(reached[code]) << "offset code " << code;
    }
}

TEST(Ulaw, DecodeThenEncodeIsExactAndLevelsAreSymmetric) {
    for (int code = 0; code < 128; ++code) {
        EXPECT_EQ(convU14ToUlaw(convUlawToI14(code, kMu) + 8192, kMu), code - 64) << code;
    }
    // Code 0 is left out: its mirror would be 128, past the last code.
    for (int k = 1; k <= 63; ++k) {
        EXPECT_EQ(convUlawToI14(64 + k, kMu), -convUlawToI14(64 - k, kMu)) << k;
    }
}

TEST(Ulaw, EncodeThenDecodeLosesDetail) {
    // Input 4096 is level −4096 and gives code −54, so 10 with the offset; decoding 10 gives
    // −4063, 33 away.
    EXPECT_EQ(convU14ToUlaw(4096, kMu) + 64, 10);
    EXPECT_EQ(convUlawToI14(10, kMu), -4063);
}

} // namespace
