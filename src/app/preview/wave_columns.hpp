// A sound reduced to one column per pixel: the smallest and the largest sample of the stretch
// each column covers, and whether the sound it was converted from clips there. Every view of a
// waveform draws these, so that a frame falls into the same column however it is shown.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>
#include <span>
#include <vector>

class QPainter;

namespace zelk::app {

struct WaveColumn {
    /// INT16_MAX and INT16_MIN (min above max) for a column past the sound's end.
    std::int16_t min = INT16_MAX;
    std::int16_t max = INT16_MIN;
    bool clipped = false;

    bool isEmpty() const { return min > max; }
};

/// `count` columns spread evenly over frames [begin, end) of `samples`; a stretch shorter than
/// the columns spreads each frame over several. `clipSource` is as long as `samples`, or empty.
std::vector<WaveColumn> waveColumns(std::span<const std::int16_t> samples,
                                    std::span<const std::int16_t> clipSource, std::int64_t begin,
                                    std::int64_t end, int count);

/// Draws `columns` one per pixel from the left of `area`, full scale on its whole height: the
/// clip marks behind, the zero line across the area, then the waveform in `colour`.
void drawWaveColumns(QPainter& painter, const std::vector<WaveColumn>& columns, const QRect& area,
                     const QColor& colour, const QColor& clipColour);

} // namespace zelk::app
