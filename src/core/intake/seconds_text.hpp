#pragma once

#include <cstdint>
#include <string>

namespace zelk {

/// A frame count shown in seconds with two decimals, halves rounded up: the number of
/// hundredths is (frames + 120) / 240 rounded down, which is what rounding the exact quotient
/// frames / 24000 gives (rounding the double instead would be one hundredth low for counts of
/// the form 240k + 120).
std::string secondsText(std::int64_t frames);

/// "%s/50.00[秒]" with the seconds text of the total, zero-padded to five characters.
std::string timeCounterText(std::int64_t totalFrames);

/// "%s/32[ファイル]" with the count zero-padded to two characters.
std::string fileCounterText(int fileCount);

} // namespace zelk
