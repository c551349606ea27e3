// JSON output of the commands: one object per line, numbers as JSON numbers.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelk::cli {

/// Keys stay in the order they were added.
using Json = nlohmann::ordered_json;

/// `value` on one line. Paths are byte strings: a byte that is not part of well-formed UTF-8
/// becomes U+FFFD, so that the output stays valid JSON whatever a file is called.
void printJson(std::ostream& out, const Json& value);

/// A length in seconds as the tables show it (two decimals, halves up), as a number.
double secondsNumber(std::int64_t frames);

/// `value` rounded to `decimals` places, so that a figure prints as briefly as in the text.
double roundedTo(double value, int decimals);

/// A peak level in dBFS as the tables show it (one decimal); null for a silent sound, whose
/// level of minus infinity JSON cannot hold.
Json peakNumber(double dBFS);

/// A loudness in LUFS to one decimal; null for a sound too quiet to measure.
Json loudnessNumber(const std::optional<double>& lufs);

} // namespace zelk::cli
