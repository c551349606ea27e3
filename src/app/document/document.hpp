// The one document of the window: everything a saved project holds (the slots with their
// sources, edits and missing state, the three options) and the project's identity (its file,
// whether it is saved), with the one undo stack that every change goes through.
//
// Widgets show it; only the undo stack's commands change it (a project opened, restored or
// started anew replaces it whole and starts the history anew). "Modified" is exactly "the
// stack is not at its clean index". The revision counts every change of the slots, so that a
// worker's result can tell whether the list it was decided against is still the list.
#pragma once

#include "core/intake/slot_table.hpp"
#include "core/project/project_file.hpp"

#include <QObject>
#include <cstdint>
#include <set>
#include <string>

class QUndoStack;

namespace zelk::app {

class SlotTableModel;

class Document : public QObject {
    Q_OBJECT

  public:
    explicit Document(QObject* parent);

    SlotTableModel* model() const { return model_; }
    const SlotTable& table() const;
    QUndoStack* undoStack() const { return undoStack_; }
    const project::Options& options() const { return options_; }
    /// The project's file; empty for an untitled list.
    const std::string& projectPath() const { return projectPath_; }
    /// Changes with every change of the slots (also one undone or redone).
    std::uint64_t revision() const { return revision_; }
    bool isModified() const;
    /// Every bank file whose sounds some slot has held since the history began: what an undo or
    /// redo may bring back into the list.
    const std::set<std::string>& banksOfHistory() const { return banksOfHistory_; }
    /// What saving the document now would write.
    project::Project asProject() const;

    /// The whole document anew: `table`, `options`, under `projectPath`, with no history.
    /// `saved` marks it as saved (an opened project), else as changes nobody saved (a list
    /// restored after a crash).
    void replace(const SlotTable& table, const project::Options& options, std::string projectPath,
                 bool saved);
    /// 新規: an empty list with the options at their defaults, untitled and unchanged.
    void clear();
    /// Saved as `path`: the document is that project's now, and unchanged.
    void markSaved(std::string path);

    /// The history ends here: the list as it is becomes where it begins, modified or not as it
    /// is now. For a change after which the earlier states would name sounds that no file holds.
    void cutHistory();

    /// For the undo stack's commands only: puts `options` in place.
    void putOptions(const project::Options& options);

  signals:
    /// Something a saved project holds has changed (the slots or the options).
    void changed();
    /// The options changed (a step, or the document replaced).
    void optionsChanged();
    /// The project's file or its saved state changed: the title follows.
    void identityChanged();
    /// The whole list was replaced (opened, restored, 新規).
    void replaced();

  private:
    SlotTableModel* model_ = nullptr;
    QUndoStack* undoStack_ = nullptr;
    project::Options options_;
    std::string projectPath_;
    std::uint64_t revision_ = 0;
    std::set<std::string> banksOfHistory_;

    void noteBanks();
};

} // namespace zelk::app
