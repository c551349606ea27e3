/*
 * Builds the question about unsaved changes, shows it and turns the clicked button into an answer.
 * The buttons get distinct roles in makeUnsavedQuestion, and answerOf reads those roles back, so
 * the two must change together. Anything not recognised as saving or discarding counts as Cancel.
 */
#include "project/unsaved_question.hpp"

#include "project/project_texts.hpp"
#include "window_style.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace zelk::app {

std::unique_ptr<QMessageBox> makeUnsavedQuestion(QWidget* parent, const QString& projectName) {
    const QString question = projectName.isEmpty()
                                 ? texts::translated(texts::kUnsavedQuestion)
                                 : texts::translated(texts::kUnsavedQuestionNamed).arg(projectName);
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Warning, texts::translated(texts::kUnsavedTitle),
                                      question, QMessageBox::NoButton, parent);
    box->setObjectName("unsaved_question");
    style::styleDialog(box.get());
    QPushButton* save =
        box->addButton(texts::translated(texts::kUnsavedSave), QMessageBox::AcceptRole);
    save->setObjectName("unsaved_save");
    box->addButton(texts::translated(texts::kUnsavedDiscard), QMessageBox::DestructiveRole)
        ->setObjectName("unsaved_discard");
    QPushButton* cancel =
        box->addButton(texts::translated(texts::kUnsavedCancel), QMessageBox::RejectRole);
    cancel->setObjectName("unsaved_cancel");
    box->setDefaultButton(save);
    // Named explicitly, so Escape or closing the box reports this button as clicked and answerOf
    // returns Cancel.
    box->setEscapeButton(cancel);
    return box;
}

UnsavedAnswer answerOf(const QMessageBox& box) {
    const QAbstractButton* clicked = box.clickedButton();
    // No button is recorded until the box has been answered, so a box that was not yet shown gives
    // Cancel.
    if (clicked == nullptr) {
        return UnsavedAnswer::Cancel;
    }
    switch (box.buttonRole(const_cast<QAbstractButton*>(clicked))) {
    case QMessageBox::AcceptRole:
        return UnsavedAnswer::Save;
    case QMessageBox::DestructiveRole:
        return UnsavedAnswer::Discard;
    default:
        break;
    }
    return UnsavedAnswer::Cancel;
}

UnsavedAnswer askUnsavedChanges(QWidget* parent, const QString& projectName) {
    const std::unique_ptr<QMessageBox> box = makeUnsavedQuestion(parent, projectName);
    box->exec();
    // The answer is read while the box still exists; it is destroyed on return.
    return answerOf(*box);
}

} // namespace zelk::app
