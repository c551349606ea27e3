/*
 * Reduces a stretch of samples to one minimum, maximum and clip flag per pixel column, and paints
 * such columns. Reducing visits each sample of the stretch, while painting costs only one pass per
 * column, so callers keep the result and reduce again when the stretch or the width changes. The
 * two halves share the empty column, which the first leaves past the sound's end and the second
 * skips.
 */
#include "preview/wave_columns.hpp"

#include "core/preview/sound_figures.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zelk::app {

std::vector<WaveColumn> waveColumns(std::span<const std::int16_t> samples,
                                    std::span<const std::int16_t> clipSource, std::int64_t begin,
                                    std::int64_t end, int count) {
    const auto n = static_cast<std::int64_t>(samples.size());
    if (n == 0 || count <= 0 || end <= begin) {
        return {};
    }
    const bool marksClips = clipSource.size() == samples.size();
    std::vector<WaveColumn> columns(static_cast<std::size_t>(count));
    const std::int64_t span = end - begin;
    for (std::int64_t x = 0; x < count; ++x) {
        // Every frame falls into exactly one column.
        const std::int64_t from = std::max<std::int64_t>(0, begin + x * span / count);
        // Ten frames in 4 columns split as 0-1, 2-4, 5-6 and 7-9. With 2 frames in 4 columns, from
        // + 1 keeps each column at one frame, giving 0, 0, 1, 1. Past the sound's end the range is
        // empty, and lo and hi keep their starting values.
        const std::int64_t to = std::min(n, std::max(begin + (x + 1) * span / count, from + 1));
        // Plain loops over plain values: the compiler turns them into vector instructions,
        // which matters for 1.2 million samples every time a sound or the width changes.
        std::int16_t lo = INT16_MAX;
        std::int16_t hi = INT16_MIN;
        for (std::int64_t i = from; i < to; ++i) {
            lo = std::min(lo, samples[static_cast<std::size_t>(i)]);
            hi = std::max(hi, samples[static_cast<std::size_t>(i)]);
        }
        bool clipped = false;
        if (marksClips) {
            for (std::int64_t i = from; i < to; ++i) {
                clipped |= preview::isFullScale(clipSource[static_cast<std::size_t>(i)]);
            }
        }
        columns[static_cast<std::size_t>(x)] = WaveColumn{lo, hi, clipped};
    }
    return columns;
}

void drawWaveColumns(QPainter& painter, const std::vector<WaveColumn>& columns, const QRect& area,
                     const QColor& colour, const QColor& clipColour) {
    const int top = area.top();
    const int height = area.height();
    const int left = area.left();
    // 32,767 on the top row, −32,768 on the bottom one.
    const auto yOf = [top, height](int sample) {
        // With a height of 101, 32,767 gives row 0, 0 gives row 50 and -32,768 gives row 100, all
        // counted from top.
        return top + static_cast<int>(std::lround((height - 1) * (32767.0 - sample) / 65535.0));
    };
    for (std::size_t x = 0; x < columns.size(); ++x) {
        if (columns[x].clipped) {
            painter.fillRect(left + static_cast<int>(x), top, 1, height, clipColour);
        }
    }
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawLine(left, yOf(0), area.right(), yOf(0));
    painter.setPen(colour);
    for (std::size_t x = 0; x < columns.size(); ++x) {
        // An empty column's reversed extremes would otherwise draw a line over the full height.
        if (!columns[x].isEmpty()) {
            const int xi = left + static_cast<int>(x);
            painter.drawLine(xi, yOf(columns[x].max), xi, yOf(columns[x].min));
        }
    }
}

} // namespace zelk::app
