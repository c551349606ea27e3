/*
 * Attaches to an object, for each of its labelled texts, a child that can compose and write that
 * text again. labelled() wraps a source string in such a function and goes through labelledBy(),
 * which keeps one composer per object and part and writes at once. relabelAll() walks the tree
 * below a root and has each composer write; followLanguage() ties that walk to a window's
 * LanguageChange events.
 */
#include "relabel.hpp"

#include "translated_text.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <utility>

namespace zelk::app {

namespace {

// An object of another type is left as it is, without an error.
void writeText(QObject* object, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setTitle(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(object)) {
        box->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(text);
    }
}

void writeLabel(QObject* object, LabelPart part, const QString& text) {
    // Null for a QAction, which is no widget: it can take a text and a tooltip here, but no
    // accessible name or window title.
    auto* widget = qobject_cast<QWidget*>(object);
    switch (part) {
    case LabelPart::Text:
        writeText(object, text);
        break;
    case LabelPart::ToolTip:
        if (auto* action = qobject_cast<QAction*>(object)) {
            action->setToolTip(text);
        } else if (widget != nullptr) {
            widget->setToolTip(text);
        }
        break;
    case LabelPart::AccessibleName:
        if (widget != nullptr) {
            widget->setAccessibleName(text);
        }
        break;
    case LabelPart::WindowTitle:
        if (widget != nullptr) {
            widget->setWindowTitle(text);
        }
        break;
    case LabelPart::Suffix:
        // QSpinBox and QDoubleSpinBox are siblings, and their common base has no setSuffix(), so
        // each needs its own cast.
        if (auto* box = qobject_cast<QDoubleSpinBox*>(object)) {
            box->setSuffix(text);
        } else if (auto* whole = qobject_cast<QSpinBox*>(object)) {
            whole->setSuffix(text);
        }
        break;
    }
}

// Kept as a child of the object it labels, so that it goes with it and relabelAll finds it
// wherever the object sits.
class LabelComposer : public QObject {
  public:
    LabelComposer(QObject* labelled, LabelPart part, std::function<QString()> compose)
        : QObject(labelled), part_(part), compose_(std::move(compose)) {}

    LabelPart part() const { return part_; }
    void setCompose(std::function<QString()> compose) { compose_ = std::move(compose); }
    void write() const { writeLabel(parent(), part_, compose_()); }

  private:
    LabelPart part_;
    std::function<QString()> compose_;
};

LabelComposer* composerOf(QObject* object, LabelPart part) {
    // Direct children are enough, since a composer's parent is the object it labels. LabelComposer
    // has no Q_OBJECT, hence dynamic_cast and not qobject_cast.
    for (QObject* child : object->children()) {
        auto* composer = dynamic_cast<LabelComposer*>(child);
        if (composer != nullptr && composer->part() == part) {
            return composer;
        }
    }
    return nullptr;
}

class LanguageFollower : public QObject {
  public:
    LanguageFollower(QWidget* window, std::function<void()> more)
        : QObject(window), window_(window), more_(std::move(more)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::LanguageChange) {
            relabelAll(window_);
            if (more_) {
                more_();
            }
        }
        // Not swallowed: the window still handles the event itself.
        return false;
    }

  private:
    QWidget* window_;
    std::function<void()> more_;
};

} // namespace

// Only the pointer is kept, so source must stay valid as long as the label does, as a string
// literal will.
void labelled(QObject* object, const char* source, LabelPart part) {
    labelledBy(
        object, [source] { return texts::translated(source); }, part);
}

void labelledBy(QObject* object, std::function<QString()> compose, LabelPart part) {
    LabelComposer* composer = composerOf(object, part);
    if (!compose) {
        // Deleting a child also takes it out of its parent's children; with no composer there,
        // this does nothing.
        delete composer;
        writeLabel(object, part, QString());
        return;
    }
    if (composer == nullptr) {
        composer = new LabelComposer(object, part, std::move(compose));
    } else {
        composer->setCompose(std::move(compose));
    }
    composer->write();
}

void relabelAll(QObject* root) {
    for (QObject* child : root->findChildren<QObject*>()) {
        if (const auto* composer = dynamic_cast<const LabelComposer*>(child)) {
            composer->write();
        }
    }
}

void followLanguage(QWidget* window, std::function<void()> more) {
    // The window owns the follower and deletes it; a second call adds a second follower.
    new LanguageFollower(window, std::move(more));
}

} // namespace zelk::app
