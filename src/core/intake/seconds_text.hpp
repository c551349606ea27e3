#pragma once

#include <cstdint>
#include <string>

namespace zelk {

/// A frame count shown in seconds with two decimals, halves rounded up: the number of
/// hundredths is (frames + 120) / 240 rounded down, which is what rounding the exact quotient
/// frames / 24000 gives (rounding the double instead would be one hundredth low for counts of
/// the form 240k + 120).
std::string secondsText(std::int64_t frames);

} // namespace zelk
