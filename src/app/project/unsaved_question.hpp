// The question asked before unsaved changes to the list would be lost (closing the window,
// 新規, opening another project): 保存 / 破棄 / キャンセル. The window takes any function in
// its place, so that tests answer in place of the user.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace zelk::app {

enum class UnsavedAnswer { Save, Discard, Cancel };

/// Asks about unsaved changes to the project named `projectName` (empty: not saved yet).
using UnsavedQuestion = std::function<UnsavedAnswer(QWidget* parent, const QString& projectName)>;

/// The question, set up but not yet shown; 保存 is the default button, キャンセル the one
/// Escape and the title bar's close give.
std::unique_ptr<QMessageBox> makeUnsavedQuestion(QWidget* parent, const QString& projectName);
/// Shows makeUnsavedQuestion modally.
UnsavedAnswer askUnsavedChanges(QWidget* parent, const QString& projectName);

/// What the button clicked in `box` (made by makeUnsavedQuestion) answers.
UnsavedAnswer answerOf(const QMessageBox& box);

} // namespace zelk::app
