/*
 * Turns durations and the sender's progress figures into text for people. Times are rounded to
 * whole units first and split into larger ones afterwards, so no part overflows into the next.
 */
#include "send_progress.hpp"

#include <cstdio>

namespace zelk::cli {

namespace {

constexpr int kBarWidth = 30;

// Gives m:ss below an hour and h:mm:ss from there on: 61.2 s counts as 62 seconds and reads
// "1:02".
std::string clockText(std::chrono::nanoseconds time) {
    // Rounded up: "0:00 left" only once nothing is left.
    const auto seconds = (time.count() + 999'999'999) / 1'000'000'000;
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(
            text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

} // namespace

std::string durationText(std::chrono::nanoseconds time) {
    // Half a millisecond is added to round to the nearest: 2,045,600,000 ns gives 2046, so "2.046
    // s".
    const auto millis = (time.count() + 500'000) / 1'000'000;
    char text[64];
    std::snprintf(text, sizeof text, "%lld.%03lld s", static_cast<long long>(millis / 1000),
                  static_cast<long long>(millis % 1000));
    std::string result = text;
    if (millis >= 60'000) {
        // Rounded before the split, so the seconds never read 60: 119,700 ms becomes 120 seconds,
        // "2 min 0 s".
        const long long seconds = (millis + 500) / 1000;
        std::snprintf(text, sizeof text, " (%lld min %lld s)", seconds / 60, seconds % 60);
        result += text;
    }
    return result;
}

std::string progressLine(const midiout::SendProgress& progress, std::uint64_t totalBytes) {
    // Nothing to send counts as complete, which also avoids a division by zero.
    const double done =
        totalBytes == 0 ? 1.0
                        : static_cast<double>(progress.bytesSent) / static_cast<double>(totalBytes);
    // Cut down, not rounded: 583000 of 1293000 bytes fills 13 of the 30 places and reads 45%.
    const int filled = static_cast<int>(done * kBarWidth);
    char text[128];
    std::snprintf(text, sizeof text, " %3d%%  %llu/%llu bytes  %s left",
                  static_cast<int>(done * 100), static_cast<unsigned long long>(progress.bytesSent),
                  static_cast<unsigned long long>(totalBytes),
                  clockText(progress.timeLeft).c_str());
    std::string line;
    line.reserve(kBarWidth + sizeof text);
    line.push_back('[');
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    line.push_back(']');
    line.append(text);
    return line;
}

} // namespace zelk::cli
