/*
 * Turns figures into the JSON values that the commands print, rounded as in their text output, and
 * writes a finished value as one line.
 */
#include "json_output.hpp"

#include "intake/seconds_text.hpp"

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>

namespace zelk::cli {

void printJson(std::ostream& out, const Json& value) {
    out << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

double secondsNumber(std::int64_t frames) {
    // Parsed from the table's own text, so that both always show the same value.
    const std::string text = secondsText(frames);
    double seconds = 0.0;
    // from_chars reads a decimal point whatever the locale; text that is no number would leave the
    // 0.0 set above.
    std::from_chars(text.data(), text.data() + text.size(), seconds);
    return seconds;
}

double roundedTo(double value, int decimals) {
    // Halves go away from zero: -0.25 to one decimal is scaled to -2.5, rounded to -3 and gives
    // -0.3.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

Json peakNumber(double dBFS) {
    if (!std::isfinite(dBFS)) {
        return nullptr;
    }
    return roundedTo(dBFS, 1) + 0.0; // never -0.0
}

Json loudnessNumber(const std::optional<double>& lufs) {
    if (!lufs) {
        return nullptr;
    }
    // A value of -0.04 rounds to -0.0; adding 0.0 makes it a plain 0.0.
    return roundedTo(*lufs, 1) + 0.0;
}

} // namespace zelk::cli
