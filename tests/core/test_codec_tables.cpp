// The codec's lookup tables against the codec itself, over the whole domain: every 16-bit
// sample and every code. A table that drifted from the formulas would change banks silently.
#include "zelklib/codec_tables.hpp"
#include "zelklib/ulaw.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace zelklib::ulaw;

std::vector<std::int16_t> everySample() {
    std::vector<std::int16_t> samples;
    for (int x = -32768; x <= 32767; ++x) {
        samples.push_back(static_cast<std::int16_t>(x));
    }
    return samples;
}

TEST(CodecTables, EverySampleEncodesAsTheFormulaGives) {
    const std::vector<std::int16_t> samples = everySample();
    std::vector<std::uint8_t> batch(samples.size());
    encodeSamples(samples, batch.data());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int x = samples[i];
        const int formula = convU14ToUlaw(static_cast<int>(std::floor(x / 4.0)) + 8192, 127.0) + 64;
        ASSERT_EQ(encodeSample(samples[i]), formula) << "sample " << x;
        ASSERT_EQ(cachedCode(codeTable(), samples[i]), formula) << "sample " << x;
        ASSERT_EQ(batch[i], formula) << "sample " << x;
    }
}

TEST(CodecTables, EveryCodeDecodesAsTheFormulaGives) {
    std::vector<std::uint8_t> codes;
    for (int byte = 0; byte < 256; ++byte) {
        codes.push_back(static_cast<std::uint8_t>(byte));
    }
    const std::vector<std::int16_t> batch = decodeCodes(codes);
    for (int byte = 0; byte < 256; ++byte) {
        // A data byte's bit 7 is never set in a bank; the decoders all ignore it alike.
        const int formula = convUlawToI14(byte & 0x7F, 127.0) * 4;
        const auto code = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(decodeCode(code), formula) << "byte " << byte;
        EXPECT_EQ(cachedLevel(levelTable(), code), formula) << "byte " << byte;
        EXPECT_EQ(batch[static_cast<std::size_t>(byte)], formula) << "byte " << byte;
    }
}

TEST(CodecTables, EveryCodeSurvivesDecodingAndEncodingAgain) {
    for (int c = 0; c < kCodeCount; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        EXPECT_EQ(encodeSample(decodeCode(code)), code) << "code " << c;
        EXPECT_EQ(cachedCode(codeTable(), cachedLevel(levelTable(), code)), code) << "code " << c;
    }
}

} // namespace
