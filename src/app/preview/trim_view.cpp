/*
 * Draws a sound's waveform over a time axis and turns mouse, wheel and key input into requests to
 * move a trim's two ends. The shown stretch is first_ and visible_; zooming, scrolling and
 * resizing end in viewChanged(), which clamps both, sets the scroll bar and recomputes columns_,
 * so that painting only reads prepared columns. moveHandle() changes no state: it emits
 * trimRequested, and the handles move once setTrim() is called. gestureStarted goes out before the
 * requests it covers.
 */
#include "preview/trim_view.hpp"

#include "core/audio/sound.hpp"
#include "core/limits.hpp"
#include "core/shaping/zero_crossing.hpp"
#include "preview/preview_texts.hpp"
#include "preview/waveform_view.hpp"
#include "relabel.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace zelk::app {

namespace {

const QColor kAxisBack(0x26, 0x26, 0x26);
const QColor kAxisText(0xbb, 0xbb, 0xbb);
const QColor kWave(0x6f, 0xb3, 0xe0);
const QColor kDimmed(0, 0, 0, 170);
const QColor kHandle(0xdd, 0xdd, 0xdd);
const QColor kFocusedHandle(0xff, 0xd8, 0x4a);
const QColor kPlayCursor(0x6f, 0xe0, 0x8f);
const QColor kCrossing(0xe0, 0x6f, 0xc8);

constexpr int kAxisHeight = 18;
/// How near a press must be to a handle's line to take it.
constexpr int kGrabPixels = 6;
/// The handles' tabs, at the top of their lines.
constexpr int kTabWidth = 8;
constexpr int kTabHeight = 12;
/// Zoomed in the furthest, a frame takes this many columns.
constexpr int kMostColumnsPerFrame = 8;
/// What a key moves a handle by: 10 ms, or one frame with Shift.
constexpr std::int64_t kKeyStepFrames = SAMPLE_RATE / 100;
/// Zero crossings are marked from this many columns a frame on.
constexpr int kCrossingColumnsPerFrame = 3;
/// The crossing ticks' height, centred on the wave's zero line.
constexpr int kCrossingTickHeight = 9;
/// Labels on the time axis stand at least this far apart.
constexpr int kTickSpacing = 70;

} // namespace

TrimView::TrimView(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the background of an opaque widget, so paintEvent must cover the whole
    // rect, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // `[` and `]` act at the pointer
    labelled(this, texts::kTrimViewName, LabelPart::AccessibleName);
    labelled(this, texts::kTipTrimView, LabelPart::ToolTip);
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName("preview_trim_scroll");
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { scrollTo(value); });
    viewChanged();
}

void TrimView::setSound(std::shared_ptr<const Sound> sound) {
    if (sound == sound_) {
        return;
    }
    sound_ = std::move(sound);
    // Once a trim is set, its own length governs the frame range; the sound's length counts only
    // without one.
    if (!hasTrim_) {
        frames_ = sound_ ? sound_->frameCount() : 0;
    }
    fit();
}

void TrimView::setTrim(std::int64_t start, std::int64_t end, std::int64_t frames) {
    // Compared before frames_ is overwritten. A trim of the same length keeps zoom and scroll, so
    // the view does not jump during a drag; columns_ do not depend on the trim, so a repaint is
    // enough.
    const bool otherLength = frames != frames_;
    hasTrim_ = true;
    frames_ = frames;
    start_ = start;
    end_ = end;
    if (otherLength) {
        fit();
    } else {
        update();
    }
}

void TrimView::clear() {
    hasTrim_ = false;
    dragging_.reset();
    playCursor_.reset();
    start_ = end_ = frames_ = 0;
    sound_.reset();
    fit();
}

void TrimView::setPlayCursor(std::optional<std::int64_t> frame) {
    if (frame != playCursor_) {
        playCursor_ = frame;
        update();
    }
}

QRect TrimView::waveArea() const {
    return {0, 0, width(), std::max(1, height() - kAxisHeight - scrollBar_->sizeHint().height())};
}

int TrimView::xOfFrame(std::int64_t frame) const {
    if (visible_ <= 0) {
        return 0;
    }
    // Rounding down, not towards zero, keeps frames left of the view off column 0: with 720
    // columns for 7,200 frames, first_ - 5 gives -0.5 and so column -1.
    return static_cast<int>(
        std::floor(static_cast<double>(frame - first_) * width() / static_cast<double>(visible_)));
}

std::int64_t TrimView::frameAtX(int x) const {
    if (width() <= 0) {
        return first_;
    }
    // Rounds to the nearest frame and may give one outside the sound, which moveHandle() and
    // viewChanged() clamp. With 720 columns for 90 frames, x = 3 gives first_ and x = 4 gives
    // first_ + 1.
    return first_ + std::llround(static_cast<double>(x) * static_cast<double>(visible_) / width());
}

void TrimView::moveHandle(Handle handle, std::int64_t frame, bool isExact) {
    // This also gives the end's clamp below a valid range, as start_ + 1 is then at most frames_.
    // For a trim [100, 500) of 1,000 frames, a start asked for at 700 becomes 499 and an end at 50
    // becomes 101.
    if (!hasTrim_ || start_ >= end_ || end_ > frames_) {
        return; // a trim that keeps nothing of this sound is not one a handle can move
    }
    std::int64_t start = start_;
    std::int64_t end = end_;
    if (handle == Handle::Start) {
        start = std::clamp<std::int64_t>(frame, 0, end_ - 1);
    } else {
        end = std::clamp<std::int64_t>(frame, start_ + 1, frames_);
    }
    if (start != start_ || end != end_) {
        emit trimRequested(start, end, handle, isExact);
    }
}

std::optional<TrimView::Handle> TrimView::handleAt(int x) const {
    if (!hasTrim_) {
        return std::nullopt;
    }
    const int toStart = std::abs(x - xOfFrame(start_));
    const int toEnd = std::abs(x - xOfFrame(end_));
    if (std::min(toStart, toEnd) > kGrabPixels) {
        return std::nullopt;
    }
    // The nearer line wins. A press midway between two separate lines is a tie too and takes the
    // start, being right of its line.
    if (toStart != toEnd) {
        return toStart < toEnd ? Handle::Start : Handle::End;
    }
    // Handles drawn on one column: the start's tab lies right of its line, the end's left.
    return x >= xOfFrame(start_) ? Handle::Start : Handle::End;
}

std::int64_t TrimView::fewestVisibleFrames() const {
    // A width of 720 allows down to 90 frames. The limit to frames_ below shows a shorter sound
    // whole and keeps the clamps of visible_ valid, even with no frames, where both bounds are 0.
    const std::int64_t fewest = std::max<std::int64_t>(2, width() / kMostColumnsPerFrame);
    return std::min(frames_, fewest);
}

void TrimView::zoomTo(std::int64_t visible, int x) {
    if (frames_ <= 0) {
        return;
    }
    // Taken before visible_ changes, as frameAtX() depends on it. Going from 7,200 frames at
    // first_ = 0 to 3,600, with x = 360 of 720, anchors frame 3,600 and gives first_ = 1,800. Near
    // the sound's ends viewChanged() may shift first_, and the anchor with it.
    const std::int64_t anchor = frameAtX(x);
    visible_ = std::clamp(visible, fewestVisibleFrames(), frames_);
    first_ = anchor - std::llround(static_cast<double>(x) * static_cast<double>(visible_) /
                                   std::max(1, width()));
    viewChanged();
}

void TrimView::zoomBy(double factor, int x) {
    zoomTo(std::llround(static_cast<double>(visible_) / factor), x);
}

void TrimView::fit() {
    first_ = 0;
    visible_ = frames_;
    viewChanged();
}

void TrimView::scrollTo(std::int64_t first) {
    if (first != first_) {
        first_ = first;
        viewChanged();
    }
}

// A frame at first_ + visible_ counts as shown, since a trim's end may lie there. With 1,000
// frames shown from 0, frame 1,240 scrolls to 240, just enough to reach that edge.
void TrimView::scrollToShow(std::int64_t frame) {
    if (frame < first_) {
        scrollTo(frame);
    } else if (frame > first_ + visible_) {
        scrollTo(frame - visible_);
    }
}

void TrimView::viewChanged() {
    // visible_ comes first, as the upper bound of first_ depends on it. Callers may leave first_
    // out of range and rely on this.
    visible_ = std::clamp(visible_, fewestVisibleFrames(), frames_);
    first_ = std::clamp<std::int64_t>(first_, 0, frames_ - visible_);
    {
        // Without this, valueChanged would call scrollTo() and come back in here; setRange() alone
        // can shift the bar's old value and so overwrite first_ before setValue() runs.
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setRange(0, static_cast<int>(frames_ - visible_));
        scrollBar_->setPageStep(static_cast<int>(std::max<std::int64_t>(1, visible_)));
        scrollBar_->setSingleStep(static_cast<int>(std::max<std::int64_t>(1, visible_ / 20)));
        scrollBar_->setValue(static_cast<int>(first_));
    }
    if (sound_) {
        // The sound is its own clip source here, so its own full-scale samples are marked.
        columns_ =
            waveColumns(sound_->samples, sound_->samples, first_, first_ + visible_, width());
    } else {
        columns_.clear();
    }
    update();
}

void TrimView::resizeEvent(QResizeEvent*) {
    const int barHeight = scrollBar_->sizeHint().height();
    scrollBar_->setGeometry(0, height() - barHeight, width(), barHeight);
    viewChanged();
}

void TrimView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect wave = waveArea();
    painter.fillRect(rect(), WaveformView::backgroundColour());
    drawWaveColumns(painter, columns_, wave, kWave, WaveformView::clipColour());
    drawZeroCrossings(painter, wave);
    // Dimming covers the wave and the crossing ticks but not the handles or the cursor, drawn
    // later. Ends outside the view are clamped: a start beyond the right edge gives left = width()
    // and dims the whole wave.
    if (hasTrim_) {
        // What the trim leaves out, dimmed on either side.
        const int left = std::clamp(xOfFrame(start_), 0, width());
        const int right = std::clamp(xOfFrame(end_), 0, width());
        painter.fillRect(QRect(0, wave.top(), left, wave.height()), kDimmed);
        painter.fillRect(QRect(right, wave.top(), width() - right, wave.height()), kDimmed);
        drawHandle(painter, Handle::Start);
        drawHandle(painter, Handle::End);
    }
    if (playCursor_) {
        const int x = xOfFrame(*playCursor_);
        painter.setPen(QPen(kPlayCursor, 1));
        painter.drawLine(x, wave.top(), x, wave.bottom());
    }
    drawAxis(painter, QRect(0, wave.bottom() + 1, width(), kAxisHeight));
    if (hasFocus()) {
        painter.setPen(QPen(kFocusedHandle, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(wave.adjusted(0, 0, -1, -1));
    }
}

void TrimView::drawHandle(QPainter& painter, Handle handle) const {
    const QRect wave = waveArea();
    const bool isStart = handle == Handle::Start;
    const int x = xOfFrame(isStart ? start_ : end_);
    // Part of a tab can show while its line is outside: a start handle at x = -3 has its tab on
    // columns -3 to 4.
    if (x < -kTabWidth || x > width() + kTabWidth) {
        return;
    }
    const bool focused = hasFocus() && handle == focused_;
    const QColor colour = focused ? kFocusedHandle : kHandle;
    painter.setPen(QPen(colour, focused ? 2 : 1));
    // The sound's end lies just past the last column: its line is drawn on that column.
    const int lineX = std::clamp(x, 0, width() - 1);
    painter.drawLine(lineX, wave.top(), lineX, wave.bottom());
    // The tab points into the part kept.
    const QRect tab(isStart ? x : x - kTabWidth, wave.top(), kTabWidth, kTabHeight);
    painter.fillRect(tab, colour);
}

QColor TrimView::crossingColour() {
    return kCrossing;
}

void TrimView::drawZeroCrossings(QPainter& painter, const QRect& wave) const {
    if (!sound_ || visible_ <= 0 ||
        static_cast<std::int64_t>(width()) < visible_ * kCrossingColumnsPerFrame) {
        return;
    }
    painter.setPen(QPen(kCrossing, 1));
    const int top = wave.center().y() - kCrossingTickHeight / 2;
    const std::int64_t last = std::min(first_ + visible_, sound_->frameCount());
    for (std::int64_t frame = first_; frame <= last; ++frame) {
        if (shaping::isZeroCrossing(sound_->samples, frame)) {
            // The frame at first_ + visible_ falls on x = width(), one past the last column, and
            // is drawn on that column.
            const int x = std::clamp(xOfFrame(frame), 0, width() - 1);
            painter.drawLine(x, top, x, top + kCrossingTickHeight - 1);
        }
    }
}

void TrimView::drawAxis(QPainter& painter, const QRect& axis) const {
    painter.fillRect(axis, kAxisBack);
    if (visible_ <= 0 || width() <= 0) {
        return;
    }
    const double pixelsPerSecond =
        static_cast<double>(width()) * SAMPLE_RATE / static_cast<double>(visible_);
    // The shortest of 1, 2 and 5 times a power of ten whose labels do not run into each other.
    double step = 1e-4;
    // With 720 columns for one second, 0.05 s gives 36 pixels and 0.1 s gives 72, so 0.1 is taken.
    // The break leaves only the inner loop; the outer condition then ends the search. Steps stop
    // at 500 s.
    for (int power = -4; power <= 2 && step * pixelsPerSecond < kTickSpacing; ++power) {
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            step = mantissa * std::pow(10.0, power);
            if (step * pixelsPerSecond >= kTickSpacing) {
                break;
            }
        }
    }
    // A step of 0.1 needs one decimal, and 0.05 needs two, from 1.3 rounded up. The 1e-9 keeps a
    // logarithm a hair above a whole number from adding a digit.
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    const double firstSecond = static_cast<double>(first_) / SAMPLE_RATE;
    const double lastSecond = static_cast<double>(first_ + visible_) / SAMPLE_RATE;
    painter.setPen(kAxisText);
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    // Ticks are counted by i, not summed, so rounding errors do not build up. A view from 0.37 s
    // with step 0.1 starts at i = 4.
    for (auto i = static_cast<std::int64_t>(std::ceil(firstSecond / step));
         static_cast<double>(i) * step <= lastSecond; ++i) {
        const double second = static_cast<double>(i) * step;
        const int x = static_cast<int>(std::lround((second - firstSecond) * pixelsPerSecond));
        painter.drawLine(x, axis.top(), x, axis.top() + 4);
        painter.drawText(QRect(x + 3, axis.top(), kTickSpacing, axis.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(second, 'f', decimals));
    }
}

void TrimView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (const std::optional<Handle> handle = handleAt(event->position().toPoint().x())) {
        // Sent before any move can ask for a trim. The press itself moves nothing; the first move
        // event brings the handle to the pointer's column.
        emit gestureStarted();
        focused_ = *handle;
        dragging_ = handle;
        update();
    }
    event->accept();
}

void TrimView::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    pointerX_ = x;
    if (dragging_) {
        moveHandle(*dragging_, frameAtX(x), event->modifiers().testFlag(Qt::ShiftModifier));
    }
}

void TrimView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_.reset();
    }
}

void TrimView::leaveEvent(QEvent*) {
    pointerX_.reset();
}

void TrimView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Counts Qt's eighths of a degree, 120 for a usual notch. A positive value zooms in with Ctrl,
    // 120 by a factor of 1.41, and otherwise scrolls to earlier frames, 240 of them when 2,400 are
    // shown.
    const int notches = delta.y() != 0 ? delta.y() : delta.x();
    if (notches == 0 || frames_ <= 0) {
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // Each notch towards the user zooms in by the square root of two.
        zoomBy(std::pow(2.0, notches / 240.0), event->position().toPoint().x());
    } else {
        // One notch moves a tenth of what is shown, plain or with Shift.
        scrollTo(first_ - static_cast<std::int64_t>(std::llround(
                              notches / 120.0 * static_cast<double>(visible_) / 10.0)));
    }
    event->accept();
}

void TrimView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so that keypad keys match the exact modifier comparisons below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const int focusedX = xOfFrame(focused_ == Handle::Start ? start_ : end_);
    // Zooming holds the focused handle still if it is in view, else the middle. An end handle at x
    // = width(), as when the whole sound is kept and shown, counts as out of view.
    const int zoomX = hasTrim_ && focusedX >= 0 && focusedX < width() ? focusedX : width() / 2;
    // Ctrl++ on a layout whose + needs Shift (Ctrl+Shift+= on a US keyboard) zooms too.
    const bool ctrlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (event->matches(QKeySequence::ZoomIn) ||
        ((ctrl || ctrlShift) && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal))) {
        zoomBy(2.0, zoomX);
        return;
    }
    if (event->matches(QKeySequence::ZoomOut) || (ctrl && event->key() == Qt::Key_Minus)) {
        zoomBy(0.5, zoomX);
        return;
    }
    if (ctrl && event->key() == Qt::Key_0) {
        fit();
        return;
    }
    const bool plain = modifiers == Qt::NoModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && (plain || shift) &&
        hasTrim_) {
        const std::int64_t step =
            (shift ? 1 : kKeyStepFrames) * (event->key() == Qt::Key_Left ? -1 : 1);
        const std::int64_t from = focused_ == Handle::Start ? start_ : end_;
        // Repeats of a held key stay in the gesture its first press began.
        if (!event->isAutoRepeat()) {
            emit gestureStarted();
        }
        moveHandle(focused_, from + step, shift);
        // Read again after the request: a receiver that called setTrim() during the signal may
        // have put the handle elsewhere than asked, and the view follows it there.
        scrollToShow(focused_ == Handle::Start ? start_ : end_);
        return;
    }
    if (event->key() == Qt::Key_BracketLeft || event->key() == Qt::Key_BracketRight) {
        // While the slot plays, where it plays; else where the pointer is over the view.
        std::optional<std::int64_t> at = playCursor_;
        // Only the column is tested, so row 0 will do; a drag can leave a column outside the view.
        if (!at && pointerX_ && rect().contains(*pointerX_, 0)) {
            at = frameAtX(*pointerX_);
        }
        if (at) {
            emit gestureStarted();
            moveHandle(event->key() == Qt::Key_BracketLeft ? Handle::Start : Handle::End, *at);
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void TrimView::focusInEvent(QFocusEvent* event) {
    // Tab enters at the start handle and Shift+Tab at the end handle, matching
    // focusNextPrevChild(); other reasons keep the handle chosen before.
    if (event->reason() == Qt::TabFocusReason) {
        focused_ = Handle::Start;
    } else if (event->reason() == Qt::BacktabFocusReason) {
        focused_ = Handle::End;
    }
    update();
}

void TrimView::focusOutEvent(QFocusEvent*) {
    dragging_.reset();
    update();
}

bool TrimView::focusNextPrevChild(bool next) {
    // Tab goes from the start handle to the end handle before it leaves the view.
    if (hasFocus() && hasTrim_) {
        // Returning true tells Qt the move is done, so focus stays here. No focus event follows,
        // hence the explicit update().
        if (next && focused_ == Handle::Start) {
            focused_ = Handle::End;
            update();
            return true;
        }
        if (!next && focused_ == Handle::End) {
            focused_ = Handle::Start;
            update();
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

} // namespace zelk::app
