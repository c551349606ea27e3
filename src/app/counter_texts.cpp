/*
 * Zero-pads a number on the left and appends its translated limit, so 7 files read "07/32[ファイル]";
 * a number wider than its field is kept whole, not cut.
 */
#include "counter_texts.hpp"

#include "core/intake/seconds_text.hpp"
#include "translated_text.hpp"

namespace zelk::app {

QString timeCounterText(std::int64_t totalFrames) {
    return QString::fromStdString(secondsText(totalFrames)).rightJustified(5, QLatin1Char('0')) +
           texts::translated(QT_TRANSLATE_NOOP("texts", "/50.00[秒]"));
}

QString fileCounterText(int fileCount) {
    return QString::number(fileCount).rightJustified(2, QLatin1Char('0')) +
           texts::translated(QT_TRANSLATE_NOOP("texts", "/32[ファイル]"));
}

} // namespace zelk::app
