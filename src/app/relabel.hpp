// Labels that follow the language: each widget, action or menu given its text through labelled()
// keeps the untranslated text beside it, so that a change of language can write every such
// label again in the new language without the code that built the window running again.
#pragma once

class QObject;

namespace zelk::app {

/// Sets the translation of `source` as the object's label (a button's or label's text, a group
/// box's or menu's title, an action's text) and remembers `source` for relabelAll.
void labelled(QObject* object, const char* source);

/// Writes again, in the language now installed, the label of every object under `root` (itself
/// included) that was given one through labelled().
void relabelAll(QObject* root);

} // namespace zelk::app
