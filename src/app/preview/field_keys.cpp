/*
 * Two event filters that see a field's events before the field does. EditGestures only reports and
 * lets the events through, whereas SpaceKeeper consumes the one event it answers.
 */
#include "preview/field_keys.hpp"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWidget>

namespace zelk::app {

namespace {

class SpaceKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Space with the keypad modifier still counts as plain, but Shift+Space and Ctrl+Space
            // fail the test and stay available to shortcuts.
            if (key->key() == Qt::Key_Space &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                event->accept(); // the key press comes to the button
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void EditGestures::watch(QWidget* field) {
    field->installEventFilter(this);
    // A click into a spin box's text lands on its line edit.
    if (auto* text = field->findChild<QLineEdit*>(); text != nullptr) {
        text->installEventFilter(this);
    }
}

bool EditGestures::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            emit started();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
        // A click that also brings the focus emits more than once, so a receiver must accept
        // repeated starts for one gesture.
        emit started();
        break;
    case QEvent::Wheel: {
        // A touchpad's scroll comes in phases; a wheel's notches each stand alone.
        const Qt::ScrollPhase phase = static_cast<QWheelEvent*>(event)->phase();
        // A touchpad scroll of begin, update, update, end emits once; three separate wheel notches
        // emit three times.
        if (phase == Qt::NoScrollPhase || phase == Qt::ScrollBegin) {
            emit started();
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void keepSpace(QAbstractButton* button) {
    // The button is the filter's parent, so the filter is deleted along with it.
    button->installEventFilter(new SpaceKeeper(button));
}

} // namespace zelk::app
