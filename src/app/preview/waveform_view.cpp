/*
 * Shows a whole sound at the widget's width, without zoom or scroll. Columns are computed when the
 * sound or the width changes, and painting only draws them.
 */
#include "preview/waveform_view.hpp"

#include <QPainter>
#include <algorithm>

namespace zelk::app {

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void WaveformView::setSound(std::shared_ptr<const void> owner,
                            std::span<const std::int16_t> samples,
                            std::span<const std::int16_t> clipSource) {
    // Letting go of the old owner may free the old samples, so both spans are replaced before
    // anything reads them.
    owner_ = std::move(owner);
    samples_ = samples;
    // A clip source of another length cannot be matched frame by frame and is dropped, which
    // leaves the columns unmarked.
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
    columns_ = waveColumns(samples_, clipSource_, 0, static_cast<std::int64_t>(samples_.size()),
                           std::max(0, width()));
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColour());
    drawWaveColumns(painter, columns_, rect(), waveColour_, clipColour());
}

} // namespace zelk::app
