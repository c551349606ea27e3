#include "preview/waveform_view.hpp"

#include "core/preview/sound_figures.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zelk::app {

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void WaveformView::setSound(std::shared_ptr<const void> owner,
                            std::span<const std::int16_t> samples,
                            std::span<const std::int16_t> clipSource) {
    owner_ = std::move(owner);
    samples_ = samples;
    clipSource_ =
        clipSource.size() == samples.size() ? clipSource : std::span<const std::int16_t>{};
    computeColumns();
    update();
}

void WaveformView::clear() {
    setSound({}, {}, {});
}

void WaveformView::setWaveColour(const QColor& colour) {
    waveColour_ = colour;
    update();
}

void WaveformView::resizeEvent(QResizeEvent*) {
    computeColumns();
}

void WaveformView::computeColumns() {
    const int width = std::max(0, this->width());
    columns_.assign(samples_.empty() ? 0 : static_cast<std::size_t>(width), Column{});
    const std::size_t n = samples_.size();
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        // Every sample falls into exactly one column; a sound shorter than the view spreads
        // each sample over several columns.
        std::size_t begin = x * n / columns_.size();
        std::size_t end = (x + 1) * n / columns_.size();
        end = std::max(end, begin + 1);
        begin = std::min(begin, n - 1);
        end = std::min(end, n);
        // Plain loops over plain values: the compiler turns them into vector instructions,
        // which matters for 1.2 million samples every time a sound or the width changes.
        std::int16_t lo = INT16_MAX;
        std::int16_t hi = INT16_MIN;
        for (std::size_t i = begin; i < end; ++i) {
            lo = std::min(lo, samples_[i]);
            hi = std::max(hi, samples_[i]);
        }
        bool clipped = false;
        if (!clipSource_.empty()) {
            for (std::size_t i = begin; i < end; ++i) {
                clipped |= preview::isFullScale(clipSource_[i]);
            }
        }
        columns_[x] = Column{lo, hi, clipped};
    }
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColour());
    const int h = height();
    // Full scale maps onto the whole height: 32,767 on the top row, −32,768 on the bottom one.
    const auto yOf = [h](int sample) {
        return static_cast<int>(std::lround((h - 1) * (32767.0 - sample) / 65535.0));
    };
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        if (columns_[x].clipped) {
            painter.fillRect(static_cast<int>(x), 0, 1, h, clipColour());
        }
    }
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawLine(0, yOf(0), width() - 1, yOf(0));
    painter.setPen(waveColour_);
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        const int xi = static_cast<int>(x);
        painter.drawLine(xi, yOf(columns_[x].max), xi, yOf(columns_[x].min));
    }
}

} // namespace zelk::app
