/*
 * Formats frames as seconds in integer arithmetic: 360 frames give (360 + 120) / 240 = 2
 * hundredths, shown as "0.02".
 */
#include "intake/seconds_text.hpp"

#include <cstdio>

namespace zelk {

std::string secondsText(std::int64_t frames) {
    const std::int64_t hundredths = (frames + 120) / 240;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return buf;
}

} // namespace zelk
