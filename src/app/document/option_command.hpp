// An option of the export (reset message, play commands, gain) ticked or unticked: a step of
// its own like any change to the list, so that undo, the unsaved mark, recovery and saving
// all know of it.
#pragma once

#include "core/project/project_file.hpp"

#include <QUndoCommand>

namespace zelk::app {

class Document;

/// Which of the three options a step changes.
enum class ExportOption { Reset, Play, Gain };

/// `options` with `which` set to `value`.
project::Options withOption(project::Options options, ExportOption which, bool value);

/// The step's name ("リセット命令の設定", …), which the status line and the undo texts use.
QString optionStepText(ExportOption which);

class SetOptionCommand : public QUndoCommand {
  public:
    SetOptionCommand(Document* document, ExportOption which, bool value);
    void redo() override;
    void undo() override;

  private:
    Document* document_;
    ExportOption which_;
    bool value_;
};

} // namespace zelk::app
