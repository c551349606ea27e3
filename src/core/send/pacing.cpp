/*
 * Converts between a pacing's command-line text and its value, and works out how long a sent
 * message holds back the next. Parsing and printing both work in whole microseconds, so a parsed
 * number prints back as the same value.
 */
#include "send/pacing.hpp"

#include "error.hpp"

#include <cstdio>

namespace zelk::send {

Nanos Pacing::after(std::size_t bytes) const {
    switch (kind) {
    case Kind::File:
        return Nanos{0};
    case Kind::Cable:
        return kCableByteTime * static_cast<std::int64_t>(bytes);
    case Kind::MinimumGap:
        return gap;
    }
    return Nanos{0};
}

Pacing parsePacing(std::string_view text) {
    if (text == "file") {
        return Pacing::file();
    }
    if (text == "cable") {
        return Pacing::cable();
    }
    const auto refuse = [&text]() -> Pacing {
        throw Error("pace \"" + std::string(text) +
                    "\" not understood: give file, cable or a number of milliseconds from 0 to "
                    "1000 with at most three decimals (e.g. 2.5)");
    };
    // Whole microseconds, read digit by digit: a floating-point parse would accept "1e3", "nan"
    // and round "2.5" to something else.
    std::int64_t micros = 0;
    // -1 until a point is seen, then the number of digits after it, so a second point ends in the
    // refusal below.
    int decimals = -1;
    int digits = 0;
    for (const char c : text) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // At most eight digits get through, leading zeros included, so neither the scaling nor the
        // change to nanoseconds can overflow.
        if (c < '0' || c > '9' || decimals == 3 || digits > 7) {
            return refuse();
        }
        micros = micros * 10 + (c - '0');
        ++digits;
        if (decimals >= 0) {
            ++decimals;
        }
    }
    if (digits == 0) {
        return refuse();
    }
    // Scales to microseconds: "2.5" arrives as 25 with one decimal and is multiplied by ten twice,
    // giving 2500.
    for (int d = decimals < 0 ? 0 : decimals; d < 3; ++d) {
        micros *= 10;
    }
    const Nanos gap = std::chrono::microseconds(micros);
    if (gap > kMaxMinimumGap) {
        return refuse();
    }
    return Pacing::minimumGap(gap);
}

std::string pacingText(const Pacing& pacing) {
    switch (pacing.kind) {
    case Pacing::Kind::File:
        return "file";
    case Pacing::Kind::Cable:
        return "cable";
    case Pacing::Kind::MinimumGap:
        break;
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(pacing.gap).count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(micros / 1000),
                  static_cast<long long>(micros % 1000));
    std::string result = text;
    // The point stops this loop: 10000 µs goes from "10.000" to "10." and then "10", its whole
    // part intact.
    while (result.back() == '0') {
        result.pop_back();
    }
    if (result.back() == '.') {
        result.pop_back();
    }
    return result;
}

} // namespace zelk::send
