// Limits and fixed texts shared by the encoder, the intake and both front-ends.
//
// Conventions used across the core library:
//  - every length is a count of frames (samples) of the working format: 24,000 Hz, one
//    channel, signed 16-bit;
//  - sound numbers, section indices and slot numbers count from 0;
//  - paths are UTF-8 byte strings, passed on to the C libraries as they are.
#pragma once

#include "project_version.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelk {

inline constexpr int SAMPLE_RATE = 24000;
inline constexpr int SECOND_MAX = 50;
inline constexpr std::int64_t FRAME_NUM_MAX = std::int64_t{SAMPLE_RATE} * SECOND_MAX;
inline constexpr int FILE_NUM_MAX = 32;

namespace detail {
// Two string literals joined at compile time, so that the version text stays a plain constant.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> joinTexts(const char (&a)[A], const char (&b)[B]) {
    std::array<char, A + B - 1> joined{};
    for (std::size_t i = 0; i + 1 < A; ++i) {
        joined[i] = a[i];
    }
    for (std::size_t i = 0; i < B; ++i) {
        joined[A - 1 + i] = b[i];
    }
    return joined;
}
inline constexpr auto VER_STRINGS_TEXT = joinTexts(PROJECT_VERSION_NUMBER, VER_SUFFIX);
} // namespace detail

/// The version text: the project's version number followed by VER_SUFFIX.
inline constexpr const char* VER_STRINGS = detail::VER_STRINGS_TEXT.data();

} // namespace zelk
