// The whole unedited sound of a slot with the part kept between two handles, on a time axis in
// seconds; it zooms and scrolls, and shows where playback is. Dragging a handle or moving it by
// key asks for a new trim; the view shows a trim only when it is given one, so the handles
// always show what the slot holds.
//
// Frames count from 0 at the start of the unedited working sound (24,000 per second); a trim
// is [start, end), with end at most the sound's length.
#pragma once

#include "preview/wave_columns.hpp"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QScrollBar;

namespace zelk {
struct Sound;
}

namespace zelk::app {

class TrimView : public QWidget {
    Q_OBJECT

  public:
    enum class Handle { Start, End };

    explicit TrimView(QWidget* parent = nullptr);

    /// The whole working sound drawn; nothing drawn for none. A new sound is shown whole.
    void setSound(std::shared_ptr<const Sound> sound);
    /// The slot keeps [start, end) of its `frames` frames; the handles show it and work.
    void setTrim(std::int64_t start, std::int64_t end, std::int64_t frames);
    /// No slot to trim: no sound, no handles.
    void clear();
    /// The frame playing now, or nothing when the slot does not play.
    void setPlayCursor(std::optional<std::int64_t> frame);

    bool hasTrim() const { return hasTrim_; }
    std::int64_t frameCount() const { return frames_; }
    std::int64_t trimStart() const { return start_; }
    std::int64_t trimEnd() const { return end_; }
    bool hasSound() const { return sound_ != nullptr; }
    /// The whole working sound drawn, or null.
    const Sound* sound() const { return sound_.get(); }
    const std::shared_ptr<const Sound>& sharedSound() const { return sound_; }
    /// The frames shown across the view, from firstVisibleFrame().
    std::int64_t visibleFrames() const { return visible_; }
    std::int64_t firstVisibleFrame() const { return first_; }
    Handle focusedHandle() const { return focused_; }
    std::optional<std::int64_t> playCursor() const { return playCursor_; }
    /// The column where `frame` is drawn, in the view's coordinates.
    int xOfFrame(std::int64_t frame) const;
    /// The frame a press at column `x` points at.
    std::int64_t frameAtX(int x) const;
    /// Where the waveform is drawn: above the time axis and the scroll bar.
    QRect waveArea() const;

    /// The colour of the ticks at zero crossings.
    static QColor crossingColour();

    QSize sizeHint() const override { return {720, 150}; }
    QSize minimumSizeHint() const override { return {200, 90}; }

  signals:
    /// The user moved the `moved` handle: the slot is to keep [start, end). `isExact` when the
    /// user asked for that very frame (Shift held), never to be moved onto a zero crossing.
    void trimRequested(std::int64_t start, std::int64_t end, zelk::app::TrimView::Handle moved,
                       bool isExact);
    /// A drag, a key press or a key held begins: the trims it asks for are one undo step of
    /// their own, apart from the ones before.
    void gestureStarted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    /// Asks for `handle` at `frame`, kept within the sound and a frame from the other handle.
    void moveHandle(Handle handle, std::int64_t frame, bool isExact = false);
    std::optional<Handle> handleAt(int x) const;
    /// Shows `visible` frames with the frame at column `x` staying where it is.
    void zoomTo(std::int64_t visible, int x);
    void zoomBy(double factor, int x);
    void fit();
    void scrollTo(std::int64_t first);
    void scrollToShow(std::int64_t frame);
    /// Keeps the shown stretch within the sound and the scroll bar in step with it, and draws
    /// it again.
    void viewChanged();
    std::int64_t fewestVisibleFrames() const;
    void drawAxis(QPainter& painter, const QRect& axis) const;
    void drawHandle(QPainter& painter, Handle handle) const;
    /// A tick at each zero crossing shown, once single frames can be told apart.
    void drawZeroCrossings(QPainter& painter, const QRect& wave) const;

    std::shared_ptr<const Sound> sound_;
    std::vector<WaveColumn> columns_;
    std::int64_t frames_ = 0;
    bool hasTrim_ = false;
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;
    std::int64_t first_ = 0;
    std::int64_t visible_ = 0;
    Handle focused_ = Handle::Start;
    std::optional<Handle> dragging_;
    std::optional<int> pointerX_;
    std::optional<std::int64_t> playCursor_;
    QScrollBar* scrollBar_ = nullptr;
};

} // namespace zelk::app
