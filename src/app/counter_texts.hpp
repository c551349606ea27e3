// The two counters under the list: the seconds and the files taken, against the synthesizer's
// limits, which the texts spell out themselves.
#pragma once

#include <QString>
#include <cstdint>

namespace zelk::app {

/// "%s/50.00[秒]" with the seconds text of the total, zero-padded to five characters.
QString timeCounterText(std::int64_t totalFrames);

/// "%s/32[ファイル]" with the count zero-padded to two characters.
QString fileCounterText(int fileCount);

} // namespace zelk::app
