#include "preview/edit_field.hpp"

#include "translated_text.hpp"

#include <QEvent>
#include <QKeyEvent>

namespace zelk::app {

EditField::EditField(QWidget* parent) : QDoubleSpinBox(parent) {}

void EditField::setBlank(bool blank) {
    if (blank == blank_) {
        return;
    }
    // The change of the unit is what makes the spin box write its text again.
    if (blank) {
        shownHint_ = sizeHint();
        shownMinimumHint_ = minimumSizeHint();
        suffix_ = suffix();
        blank_ = true;
        setSuffix({});
    } else {
        blank_ = false;
        setSuffix(suffix_);
    }
}

void EditField::setUnit(const char* source) {
    unitSource_ = source;
    const QString unit = texts::translated(source);
    // A blank field shows its unit again only when it has a value to show.
    if (blank_) {
        suffix_ = unit;
    } else {
        setSuffix(unit);
    }
}

void EditField::changeEvent(QEvent* event) {
    QDoubleSpinBox::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && unitSource_ != nullptr) {
        setUnit(unitSource_);
    }
}

bool EditField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Space &&
            (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
            // Not taken here: the window's key plays the slot.
            event->ignore();
            return true;
        }
        // The program's undo and redo, on the one history of the list, rather than the text
        // edit's own: a value takes effect only once entered, and then it is a step.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
            event->ignore();
            return true;
        }
    }
    return QDoubleSpinBox::event(event);
}

QSize EditField::sizeHint() const {
    const QSize hint = QDoubleSpinBox::sizeHint();
    return blank_ ? hint.expandedTo(shownHint_) : hint;
}

QSize EditField::minimumSizeHint() const {
    const QSize hint = QDoubleSpinBox::minimumSizeHint();
    return blank_ ? hint.expandedTo(shownMinimumHint_) : hint;
}

QString EditField::textFromValue(double value) const {
    return blank_ ? QString() : QDoubleSpinBox::textFromValue(value);
}

} // namespace zelk::app
