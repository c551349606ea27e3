// How the messages of a bank are spaced on their way to the synthesizer.
//
// Times count nanoseconds from the moment the first message is sent. Every pacing keeps at
// least the file's own spacing between two messages: a pacing only ever adds time.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::send {

using Nanos = std::chrono::nanoseconds;

/// Classic MIDI runs at 31,250 baud and each byte costs 10 bits with its start and stop bits:
/// 3,125 bytes per second, 320 µs a byte.
inline constexpr std::int64_t kCableBytesPerSecond = 3125;
inline constexpr Nanos kCableByteTime{1'000'000'000 / kCableBytesPerSecond};

/// The largest minimum gap that can be asked for: more is surely a typing slip, as a full bank
/// would then take hours.
inline constexpr Nanos kMaxMinimumGap = std::chrono::seconds(1);

struct Pacing {
    enum class Kind {
        File,       ///< the file's own timing, right for a USB connection
        Cable,      ///< never more than 3,125 bytes a second, as a 5-pin MIDI cable carries them
        MinimumGap, ///< at least `gap` after each message
    };
    Kind kind = Kind::File;
    Nanos gap{0}; ///< MinimumGap only

    static Pacing file() { return {}; }
    static Pacing cable() { return {Kind::Cable, Nanos{0}}; }
    static Pacing minimumGap(Nanos gap) { return {Kind::MinimumGap, gap}; }

    /// The time a message of `bytes` bytes holds the line before the next one may follow.
    Nanos after(std::size_t bytes) const;

    bool operator==(const Pacing&) const = default;
};

/// Reads "file", "cable" or a number of milliseconds between 0 and 1000 with at most three
/// decimals ("5", "2.5"). Throws zelk::Error with a text that says what is accepted.
Pacing parsePacing(std::string_view text);

/// The pacing as written on the command line: "file", "cable", "2.5".
std::string pacingText(const Pacing& pacing);

} // namespace zelk::send
