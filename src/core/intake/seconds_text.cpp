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

std::string timeCounterText(std::int64_t totalFrames) {
    std::string text = secondsText(totalFrames);
    if (text.size() < 5) {
        text.insert(0, 5 - text.size(), '0');
    }
    return text + "/50.00[秒]";
}

std::string fileCounterText(int fileCount) {
    std::string text = std::to_string(fileCount);
    if (text.size() < 2) {
        text.insert(0, 2 - text.size(), '0');
    }
    return text + "/32[ファイル]";
}

} // namespace zelk
