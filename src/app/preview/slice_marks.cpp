#include "preview/slice_marks.hpp"

#include "preview/trim_view.hpp"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace zelk::app {
namespace {

// Apart from the trim handles, the play cursor and the crossings' pink.
const QColor kCut(0x7c, 0xe0, 0x7c);
// How near a press must come to a cut to take it, in pixels either way.
constexpr int kCutReach = 4;

} // namespace

SliceMarks::SliceMarks(TrimView* view) : QWidget(view), view_(view) {
    setObjectName("preview_slice_marks");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // A repaint of the view (a zoom, a scroll) repaints the marks over it, which are then
    // drawn where the view now puts their frames.
    setGeometry(view->rect());
    view->installEventFilter(this);
    hide();
}

void SliceMarks::setChosen(std::optional<std::size_t> slice) {
    chosen_ = slice;
    update();
}

void SliceMarks::setBoundaries(std::vector<std::int64_t> boundaries) {
    boundaries_ = std::move(boundaries);
    if (chosen_ && *chosen_ + 1 >= boundaries_.size()) {
        chosen_.reset();
    }
    setVisible(boundaries_.size() >= 2);
    update();
}

bool SliceMarks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::Resize) {
        setGeometry(view_->rect());
    }
    if (watched == view_ && isVisible() && takeMouse(event)) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool SliceMarks::takeMouse(QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int x = mouse->position().toPoint().x();
    const bool isExact = mouse->modifiers().testFlag(Qt::ShiftModifier);
    if (type == QEvent::MouseMove) {
        if (!dragging_) {
            return false;
        }
        moveCut(*dragging_, view_->frameAtX(x), isExact);
        return true;
    }
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        const bool wasDragging = dragging_.has_value();
        dragging_.reset();
        return wasDragging;
    }
    if (!view_->waveArea().contains(mouse->position().toPoint())) {
        return false; // the time axis and the scroll bar stay the view's
    }
    const std::optional<std::size_t> cut = cutAt(x);
    if (type == QEvent::MouseButtonPress) {
        dragging_ = cut;
        if (!cut) {
            // A click into a slice chooses it, and still focuses the view as before.
            const std::int64_t frame = view_->frameAtX(x);
            const auto after = std::upper_bound(boundaries_.begin(), boundaries_.end(), frame);
            if (after != boundaries_.begin() && after != boundaries_.end()) {
                const auto slice = static_cast<std::size_t>(after - boundaries_.begin() - 1);
                setChosen(slice);
                emit sliceChosen(slice);
            }
        }
        return cut.has_value();
    }
    // A double-click: on a cut it goes, between two a new one comes.
    if (cut) {
        removeCut(*cut);
        return true;
    }
    const std::int64_t frame = view_->frameAtX(x);
    if (frame > boundaries_.front() && frame < boundaries_.back()) {
        addCut(frame);
        return true;
    }
    return false;
}

std::optional<std::size_t> SliceMarks::cutAt(int x) const {
    std::optional<std::size_t> nearest;
    int distance = kCutReach + 1;
    for (std::size_t k = 1; k + 1 < boundaries_.size(); ++k) {
        const int d = std::abs(view_->xOfFrame(boundaries_[k]) - x);
        if (d < distance) {
            distance = d;
            nearest = k;
        }
    }
    return nearest;
}

void SliceMarks::moveCut(std::size_t k, std::int64_t frame, bool isExact) {
    const std::int64_t low = boundaries_[k - 1] + 1;
    const std::int64_t high = boundaries_[k + 1] - 1;
    std::int64_t placed = std::clamp(frame, low, high);
    if (!isExact && snap_) {
        // A crossing beyond a neighbour would empty a slice: the exact frame stays then.
        const std::int64_t snapped = snap_(placed);
        placed = snapped >= low && snapped <= high ? snapped : placed;
    }
    if (placed != boundaries_[k]) {
        boundaries_[k] = placed;
        update();
        emit boundariesEdited(boundaries_);
    }
}

void SliceMarks::addCut(std::int64_t frame) {
    const auto after = std::upper_bound(boundaries_.begin(), boundaries_.end(), frame);
    const std::int64_t low = *(after - 1) + 1;
    const std::int64_t high = *after - 1;
    if (low > high) {
        return; // no room for a slice of a frame on either side
    }
    std::int64_t placed = std::clamp(frame, low, high);
    if (snap_) {
        const std::int64_t snapped = snap_(placed);
        placed = snapped >= low && snapped <= high ? snapped : placed;
    }
    boundaries_.insert(after, placed);
    update();
    emit boundariesEdited(boundaries_);
}

void SliceMarks::removeCut(std::size_t k) {
    boundaries_.erase(boundaries_.begin() + static_cast<std::ptrdiff_t>(k));
    update();
    emit boundariesEdited(boundaries_);
}

void SliceMarks::paintEvent(QPaintEvent* /*event*/) {
    if (boundaries_.size() < 2 || !view_->hasTrim()) {
        return;
    }
    QPainter painter(this);
    const QRect wave = view_->waveArea();
    painter.setClipRect(wave);
    if (chosen_ && *chosen_ + 1 < boundaries_.size()) {
        const int left = view_->xOfFrame(boundaries_[*chosen_]);
        const int right = view_->xOfFrame(boundaries_[*chosen_ + 1]);
        painter.fillRect(QRect(left, wave.top(), right - left, wave.height()),
                         QColor(kCut.red(), kCut.green(), kCut.blue(), 40));
    }
    painter.setPen(QPen(kCut, 1, Qt::DashLine));
    for (const std::int64_t boundary : boundaries_) {
        const int x = view_->xOfFrame(boundary);
        painter.drawLine(x, wave.top(), x, wave.bottom());
    }
    painter.setPen(kCut);
    for (std::size_t k = 0; k + 1 < boundaries_.size(); ++k) {
        const int x = view_->xOfFrame(boundaries_[k]);
        painter.drawText(x + 3, wave.top() + painter.fontMetrics().ascent() + 1,
                         QString::number(k + 1));
    }
}

} // namespace zelk::app
