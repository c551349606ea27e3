// Labels that follow the language: each widget, action or menu given its text through labelled()
// keeps the untranslated text beside it (or, through labelledBy(), the function that composes
// it), so that a change of language can write every such label again in the new language
// without the code that built the window running again.
#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace zelk::app {

/// Which of an object's texts a label is.
enum class LabelPart {
    /// A button's or label's text, a group box's or menu's title, an action's text.
    Text,
    ToolTip,
    AccessibleName,
    WindowTitle,
    /// A spin box's unit.
    Suffix,
};

/// Sets the translation of `source` as the object's `part` and remembers `source` for
/// relabelAll.
void labelled(QObject* object, const char* source, LabelPart part = LabelPart::Text);

/// Sets what `compose` gives as the object's `part`, and calls it again at every relabelAll:
/// for a text made of a translated pattern and figures. An empty `compose` clears the part and
/// forgets what it was made of. Either call replaces what the part was made of before.
void labelledBy(QObject* object, std::function<QString()> compose,
                LabelPart part = LabelPart::Text);

/// Writes again, in the language now installed, every label under `root` (itself included)
/// that was given through labelled() or labelledBy().
void relabelAll(QObject* root);

/// Makes `window` relabel itself (relabelAll), then run `more`, at every change of language:
/// for a window whose class is not this program's own (a file dialog).
void followLanguage(QWidget* window, std::function<void()> more = {});

} // namespace zelk::app
