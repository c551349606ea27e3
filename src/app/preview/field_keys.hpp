// How the keyboard and the mouse reach the preview window's fields: where one gesture on a field
// begins (each begins an undo step of its own), and which fields keep Space for themselves.
#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

namespace zelk::app {

/// Watches fields for the start of a gesture: a key pressed (its auto-repeat continues it), a
/// mouse button pressed (a spin box's arrow held down continues it), a turn of the wheel, or
/// the focus arriving.
class EditGestures : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    void watch(QWidget* field);

  signals:
    void started();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

/// Space ticks `button` while it has the focus, as everywhere else on the desktop, instead of
/// playing the slot.
void keepSpace(QAbstractButton* button);

} // namespace zelk::app
