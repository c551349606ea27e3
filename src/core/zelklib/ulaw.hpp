// Seven-bit µ-law codec on the continuous companding curve (not the segmented G.711 law).
//
// Value forms: the encoder takes an unsigned 14-bit value (0 … 16383, zero level 8192) and
// returns a signed code (-64 … 63); the decoder takes an offset code (0 … 127, zero level 64)
// and returns a signed 14-bit value (-8192 … 8191). The lowest level is reserved: only input 0
// encodes to -64 and only offset code 0 decodes to -8192.
//
// The bank carries offset codes on the curve with µ = kMu; encodeSample and decodeCode are that
// use of the codec for signed 16-bit samples. Lookup tables elsewhere are caches of these two
// (zelklib/codec_tables.hpp), never formulas of their own.
#pragma once

#include <cstdint>

namespace zelklib::ulaw {

/// The bank's µ.
inline constexpr double kMu = 127.0;
/// Offset codes 0 … 127; 64 is the zero level.
inline constexpr int kCodeCount = 128;
inline constexpr std::uint8_t kZeroCode = 64;
/// Unsigned 14-bit values 0 … 16383; 8192 is the zero level.
inline constexpr int kU14Count = 1 << 14;
inline constexpr int kU14Zero = 8192;

/// 0.0 for zero, otherwise x divided by its magnitude.
double sign(double x);

/// Unsigned 14-bit value -> signed code, computed from the curve in double precision and
/// rounded half to even.
int convU14ToUlaw(int input, double var_u);

/// Offset code -> signed 14-bit value, computed from the inverse curve and rounded half to
/// even.
int convUlawToI14(int input, double var_u);

/// The 14-bit value a signed 16-bit sample is reduced to: floor(x / 4) + 8192.
inline int u14OfSample(std::int16_t x) {
    // >> on a negative value is an arithmetic shift (C++20): floor(x / 4), where a division
    // would truncate toward zero and give other codes for some negative samples.
    return (x >> 2) + kU14Zero;
}

/// Signed 16-bit sample -> offset code, as the writer puts it into the bank: the sample reduced
/// to 14 bits, encoded with µ = kMu, plus 64.
std::uint8_t encodeSample(std::int16_t x);

/// Offset code -> the signed 16-bit sample the synthesizer holds for it, as the bank reader
/// and extract decode it: the 14-bit value decoded with µ = kMu, scaled to 16 bits. Bit 7 of
/// `code` is ignored.
std::int16_t decodeCode(std::uint8_t code);

} // namespace zelklib::ulaw
