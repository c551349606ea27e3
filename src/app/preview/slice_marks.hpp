// The cuts of a slicing drawn over the trim view's waveform: a line at each boundary, the
// slices numbered from 1. The user moves a cut by dragging it (onto a zero crossing as the trim
// handles go, Shift for the exact frame), adds one by a double-click between two, and removes
// one by a double-click on it; the first and last boundary stay. Drawn on a child that lets
// every press through; the presses on the cuts are taken from the view before it sees them, so
// its handles and keys work as before.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zelk::app {

class TrimView;

class SliceMarks : public QWidget {
    Q_OBJECT

  public:
    explicit SliceMarks(TrimView* view);

    /// The boundaries of the slices (slicing/slice_rules.hpp); none hides the marks.
    void setBoundaries(std::vector<std::int64_t> boundaries);
    const std::vector<std::int64_t>& boundaries() const { return boundaries_; }
    /// The slice drawn as chosen, or none.
    void setChosen(std::optional<std::size_t> slice);
    std::optional<std::size_t> chosen() const { return chosen_; }
    /// Where a cut the user places lands: the nearest zero crossing, or the frame itself.
    void setSnap(std::function<std::int64_t(std::int64_t frame)> snap) { snap_ = std::move(snap); }

  signals:
    /// A click into slice `slice` (counted from 0) chose it.
    void sliceChosen(std::size_t slice);
    /// The user moved, added or removed a cut: the slices are now these.
    void boundariesEdited(const std::vector<std::int64_t>& boundaries);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    /// The inner cut drawn within a few pixels of column `x`.
    std::optional<std::size_t> cutAt(int x) const;
    /// `frame` (snapped unless `isExact`) as cut `k`, kept a frame inside its neighbours.
    void moveCut(std::size_t k, std::int64_t frame, bool isExact);
    void addCut(std::int64_t frame);
    void removeCut(std::size_t k);
    /// Takes the view's presses that are gestures on the cuts.
    bool takeMouse(QEvent* event);

    TrimView* view_;
    std::vector<std::int64_t> boundaries_;
    std::function<std::int64_t(std::int64_t)> snap_;
    std::optional<std::size_t> dragging_;
    std::optional<std::size_t> chosen_;
};

} // namespace zelk::app
