// Every text a window shows a user, gathered as a reader or a screen reader would meet it: the
// window's language is checked by walking these, whatever kind of widget carries them.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>

namespace zelktest {

inline bool hasJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(japanese);
}

/// The texts of a model's headings and of its top rows, column by column.
inline void addModelTexts(const QAbstractItemModel* model, const QString& where,
                          QStringList& texts) {
    if (model == nullptr) {
        return;
    }
    for (int column = 0; column < model->columnCount(); ++column) {
        texts << where + QStringLiteral(" heading: ") +
                     model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            texts << where + QStringLiteral(" item: ") + index.data().toString();
            texts << where + QStringLiteral(" item tooltip: ") +
                         index.data(Qt::ToolTipRole).toString();
        }
    }
}

/// Every readable text of `root` and the widgets, actions and menus under it, each with where
/// it was found ("objectName kind: text"), in an order that stays the same while the window
/// does: two walks of one window compare equal when it shows the same texts.
inline QStringList shownTexts(QWidget* root) {
    QStringList texts;
    QList<QWidget*> widgets{root};
    widgets << root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QString where = widget->objectName().isEmpty()
                                  ? QString::fromLatin1(widget->metaObject()->className())
                                  : widget->objectName();
        const auto add = [&](const char* kind, const QString& text) {
            if (!text.isEmpty()) {
                texts << where + QLatin1Char(' ') + QLatin1String(kind) + QStringLiteral(": ") +
                             text;
            }
        };
        add("tooltip", widget->toolTip());
        add("accessible name", widget->accessibleName());
        if (widget->isWindow()) {
            add("window title", widget->windowTitle());
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            add("text", label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add("text", button->text());
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            add("title", box->title());
        } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
            add("title", menu->title());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int k = 0; k < combo->count(); ++k) {
                add("item", combo->itemText(k));
            }
        } else if (auto* number = qobject_cast<QDoubleSpinBox*>(widget)) {
            add("unit", number->suffix());
        } else if (auto* whole = qobject_cast<QSpinBox*>(widget)) {
            add("unit", whole->suffix());
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            add("placeholder", line->placeholderText());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            addModelTexts(view->model(), where, texts);
        }
    }
    for (QAction* action : root->findChildren<QAction*>()) {
        if (!action->text().isEmpty()) {
            texts << action->objectName() + QStringLiteral(" action: ") + action->text();
        }
    }
    return texts;
}

/// The texts of shownTexts() that hold Japanese.
inline QStringList japaneseTexts(QWidget* root) {
    QStringList found;
    for (const QString& text : shownTexts(root)) {
        if (hasJapanese(text.mid(text.indexOf(QStringLiteral(": ")) + 2))) {
            found << text;
        }
    }
    return found;
}

} // namespace zelktest
