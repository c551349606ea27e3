/*
 * Joins the slot model, the undo stack and the options into one state and turns their changes into
 * signals. A slot change raises the revision and records the banks now in the list before
 * changed() goes out, so listeners see both up to date. Option changes pass through putOptions and
 * leave the revision alone.
 */
#include "document/document.hpp"

#include "list/slot_table_model.hpp"
#include "project/project_saving.hpp"

#include <QUndoStack>
#include <utility>

namespace zelk::app {

Document::Document(QObject* parent) : QObject(parent) {
    model_ = new SlotTableModel(this);
    undoStack_ = new QUndoStack(this);
    connect(model_, &SlotTableModel::slotsChanged, this, [this] {
        ++revision_;
        noteBanks();
        emit changed();
    });
    connect(undoStack_, &QUndoStack::cleanChanged, this, [this] { emit identityChanged(); });
}

const SlotTable& Document::table() const {
    return model_->table();
}

bool Document::isModified() const {
    return !undoStack_->isClean();
}

project::Project Document::asProject() const {
    return projectOf(model_->table(), options_);
}

void Document::noteBanks() {
    const SlotTable& table = model_->table();
    for (int k = 0; k < table.file_total_number(); ++k) {
        const SoundSource& source = table.row(k).source;
        if (source.isBankSound()) {
            banksOfHistory_.insert(source.file);
        }
    }
}

// Read before clear(), which itself leaves the stack clean: an unsaved list would otherwise pass
// as saved. The bank set is then rebuilt from the present slots alone, as no undo can reach the
// earlier ones.
void Document::cutHistory() {
    const bool saved = undoStack_->isClean();
    undoStack_->clear();
    if (!saved) {
        undoStack_->resetClean();
    }
    banksOfHistory_.clear();
    noteBanks();
}

void Document::replace(const SlotTable& table, const project::Options& options,
                       std::string projectPath, bool saved) {
    undoStack_->clear();
    // Emptied before the restore, because the slotsChanged handler adds to this set and clearing
    // it afterwards could drop banks of the new list.
    banksOfHistory_.clear();
    model_->restore(table);
    ++revision_;
    putOptions(options);
    projectPath_ = std::move(projectPath);
    if (saved) {
        undoStack_->setClean();
    } else {
        undoStack_->resetClean();
    }
    emit identityChanged();
    emit replaced();
}

void Document::clear() {
    replace(SlotTable{}, project::Options{}, {}, true);
}

void Document::markSaved(std::string path) {
    projectPath_ = std::move(path);
    undoStack_->setClean();
    // Emitted here as well, since cleanChanged stays silent when an already clean document is
    // saved under another path.
    emit identityChanged();
}

void Document::putOptions(const project::Options& options) {
    // Equal options emit nothing, so listeners hear only of real changes.
    if (options_ == options) {
        return;
    }
    options_ = options;
    emit optionsChanged();
    emit changed();
}

} // namespace zelk::app
