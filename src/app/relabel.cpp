#include "relabel.hpp"

#include "translated_text.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVariant>

namespace zelk::app {

namespace {

const char* const kSourceProperty = "zelkLabelSource";

void writeLabel(QObject* object, const QString& text) {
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

void relabel(QObject* object) {
    const QVariant source = object->property(kSourceProperty);
    if (source.isValid()) {
        writeLabel(object, texts::translated(source.toByteArray().constData()));
    }
}

} // namespace

void labelled(QObject* object, const char* source) {
    object->setProperty(kSourceProperty, QByteArray(source));
    relabel(object);
}

void relabelAll(QObject* root) {
    relabel(root);
    for (QObject* child : root->findChildren<QObject*>()) {
        relabel(child);
    }
}

} // namespace zelk::app
