/*
 * Makes one option's change an undoable step. Both directions start from the document's current
 * options and replace only their own flag, so the other two keep whatever value they have by then.
 */
#include "document/option_command.hpp"

#include "document/document.hpp"
#include "window_texts.hpp"

namespace zelk::app {

project::Options withOption(project::Options options, ExportOption which, bool value) {
    switch (which) {
    case ExportOption::Reset:
        options.reset = value;
        break;
    case ExportOption::Play:
        options.play = value;
        break;
    case ExportOption::Gain:
        options.gain = value;
        break;
    }
    return options;
}

QString optionStepText(ExportOption which) {
    switch (which) {
    case ExportOption::Reset:
        return texts::translated(texts::kStepOptionReset);
    case ExportOption::Play:
        return texts::translated(texts::kStepOptionPlay);
    // Gain leaves the switch for the return below it, which gives every path a value.
    case ExportOption::Gain:
        break;
    }
    return texts::translated(texts::kStepOptionGain);
}

SetOptionCommand::SetOptionCommand(Document* document, ExportOption which, bool value)
    : QUndoCommand(optionStepText(which)), document_(document), which_(which), value_(value) {}

void SetOptionCommand::redo() {
    document_->putOptions(withOption(document_->options(), which_, value_));
}

// Restores the opposite of value_, not a remembered state, so a step must be made only when it
// really changes the option.
void SetOptionCommand::undo() {
    document_->putOptions(withOption(document_->options(), which_, !value_));
}

} // namespace zelk::app
