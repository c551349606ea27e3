// Draws one sound as a waveform: for every pixel column the smallest and the largest sample of
// the stretch it covers, on a fixed full-scale axis so that two views of the same length line
// up sample for sample and level for level. Columns where the converted sound clips are marked
// in red behind the waveform.
#pragma once

#include "preview/wave_columns.hpp"

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zelk::app {

class WaveformView : public QWidget {
    Q_OBJECT

  public:
    explicit WaveformView(QWidget* parent = nullptr);

    /// `samples`: the sound drawn. `clipSource`: the sound whose full-scale samples are marked
    /// (as long as `samples`), or nothing. Both are kept alive by `owner`.
    void setSound(std::shared_ptr<const void> owner, std::span<const std::int16_t> samples,
                  std::span<const std::int16_t> clipSource);
    void clear();

    void setWaveColour(const QColor& colour);

    static QColor backgroundColour() { return QColor(0x14, 0x14, 0x14); }
    static QColor clipColour() { return QColor(0xd0, 0x30, 0x30); }

    QSize sizeHint() const override { return {720, 120}; }
    QSize minimumSizeHint() const override { return {200, 60}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void computeColumns();

    std::shared_ptr<const void> owner_;
    std::span<const std::int16_t> samples_;
    std::span<const std::int16_t> clipSource_;
    std::vector<WaveColumn> columns_; // one per pixel column of the current width
    QColor waveColour_{0x6f, 0xb3, 0xe0};
};

} // namespace zelk::app
