// Limits and fixed texts shared by the encoder, the intake and both front-ends.
//
// Conventions used across the core library:
//  - every length is a count of frames (samples) of the working format: 24,000 Hz, one
//    channel, signed 16-bit;
//  - sound numbers, section indices and slot numbers count from 0;
//  - paths are UTF-8 byte strings, passed on to the C libraries as they are.
#pragma once

#include <cstdint>

namespace zelk {

inline constexpr int SAMPLE_RATE = 24000;
inline constexpr int SECOND_MAX = 50;
inline constexpr std::int64_t FRAME_NUM_MAX = std::int64_t{SAMPLE_RATE} * SECOND_MAX;
inline constexpr int FILE_NUM_MAX = 32;
inline constexpr const char* VER_STRINGS = "1.0.1_mac(20231230)";

} // namespace zelk
