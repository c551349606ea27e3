#include "list/list_controller.hpp"

#include "document/document.hpp"
#include "export/replaced_bank.hpp"
#include "format_texts.hpp"
#include "intake/file_intake.hpp"
#include "list/slice_command.hpp"
#include "list/slot_commands.hpp"
#include "list/slot_table_model.hpp"
#include "list/sound_list_view.hpp"
#include "path_text.hpp"
#include "preview/slice_texts.hpp"
#include "reason_texts.hpp"
#include "window_texts.hpp"

#include <QItemSelectionModel>
#include <QUndoStack>
#include <algorithm>
#include <string>
#include <vector>

namespace zelk::app {

namespace {

/// Pushes `step` on `stack`. QUndoStack::push runs the step's redo() before it takes the step,
/// so a step whose redo() throws is still ours to delete; once the stack holds it, it is the
/// stack's, whatever is thrown afterwards (by a slot of the stack's signals, say).
void pushStep(QUndoStack* stack, std::unique_ptr<QUndoCommand> step) {
    QUndoCommand* const raw = step.get();
    try {
        stack->push(raw);
    } catch (...) {
        for (int i = 0; i < stack->count(); ++i) {
            if (stack->command(i) == raw) {
                step.release();
                break;
            }
        }
        throw;
    }
    step.release(); // the stack's now, or already merged and deleted by it
}

/// Whether every file refused for a fault of its own was refused for being over 50 s alone: a
/// file the tool reads well, so "対応外" would send the user looking for the wrong cause.
bool onlyTooLongFiles(const std::vector<RefusedFile>& refused) {
    bool any = false;
    for (const RefusedFile& file : refused) {
        if (file.refusal == Refusal::Err) {
            if (file.kind != ErrorKind::TooLong) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

QString statusTextOf(const IntakeOutcome& outcome) {
    switch (outcome.event_err) {
    case Refusal::Err:
        if (onlyTooLongFiles(outcome.refused)) {
            return texts::kStatusFileTooLong;
        }
        return unsupportedStatusText();
    case Refusal::ErrMany:
        return texts::kStatusTooMany;
    case Refusal::ErrBig:
        return texts::kStatusTooLong;
    case Refusal::None:
        break;
    }
    return texts::kStatusAdded;
}

std::vector<int> vectorOf(const QList<int>& rows) {
    return std::vector<int>(rows.begin(), rows.end());
}

} // namespace

ListController::ListController(ListHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {}

QList<int> ListController::selectedSlots() const {
    QList<int> occupied;
    for (const int row : hooks_.view->selectedRows()) {
        if (row < hooks_.document->table().file_total_number()) {
            occupied.push_back(row);
        }
    }
    return occupied;
}

void ListController::setStatus(const QString& text, const QString& why) {
    hooks_.showStatus(text, why);
}

void ListController::line(const std::string& text) {
    *hooks_.diag << text << '\n';
}

bool ListController::push(std::unique_ptr<QUndoCommand> step, const char* failure) {
    return guarded(failure, [&] { pushStep(hooks_.document->undoStack(), std::move(step)); });
}

bool ListController::guarded(const char* failure, const std::function<void()>& work) {
    Document& document = *hooks_.document;
    QUndoStack* const stack = document.undoStack();
    const SlotTable before = document.table();
    const project::Options optionsBefore = document.options();
    const int stepBefore = stack->index();
    try {
        work();
        hooks_.diag->flush();
        return true;
    } catch (const std::exception& e) {
        setStatus(texts::translated(failure), failureTip(e));
        try {
            line(e.what());
            hooks_.diag->flush();
        } catch (...) {
            // The diagnostic stream itself may be what failed; the status line has the reason.
        }
    }
    try {
        // A step pushed before the failure must not stay behind: an obsolete command is
        // deleted by the stack once it has been undone.
        if (stack->index() == stepBefore + 1 && stack->index() == stack->count()) {
            const_cast<QUndoCommand*>(stack->command(stepBefore))->setObsolete(true);
            stack->undo();
        }
    } catch (...) {
        // The table is put back below in any case.
    }
    document.model()->restore(before);
    document.putOptions(optionsBefore);
    hooks_.view->clearSelection();
    return false;
}

int ListController::takeIntake(const IntakeOutcome& outcome, const std::exception_ptr& failure,
                               int at) {
    int taken = 0;
    guarded(texts::kStatusDropFailed, [&] {
        if (failure) {
            std::rethrow_exception(failure);
        }
        const int added = static_cast<int>(outcome.added.size());
        if (added > 0) {
            pushStep(hooks_.document->undoStack(),
                     std::make_unique<AddSlotsCommand>(
                         hooks_.document->model(), outcome.added,
                         [this](const std::vector<int>& select) {
                             hooks_.view->selectRows(QList<int>(select.begin(), select.end()));
                         },
                         at));
        }
        const SlotTable& table = hooks_.document->table();
        line("file_num = " + std::to_string(table.file_total_number()) +
             " totalsize=" + std::to_string(table.file_total_size()));
        setStatus(statusTextOf(outcome), intakeTip(added, outcome.refused));
        QList<QString> shown;
        for (const std::string& path : table.paths()) {
            shown.push_back(textOf(path));
        }
        hooks_.redraw();
        const int val_max = hooks_.view->fitPathColumn(shown);
        line("val_max = " + std::to_string(val_max));
        taken = added;
    });
    return taken;
}

void ListController::takeRelooked(const RelookedSlots& found) {
    guarded(texts::kStatusActionFailed, [&] {
        const RelookDecision decision = decideRelooked(hooks_.document->table(), found);
        // Why a slot is still without its sound is shown, never saved: not a change of the
        // document.
        for (const RelookDecision::StillSoundless& each : decision.stillSoundless) {
            hooks_.document->model()->setAbsence(each.slot, each.why);
        }
        if (decision.found.empty()) {
            return;
        }
        std::vector<PutSlotsCommand::Change> changes;
        for (const RelookDecision::Found& each : decision.found) {
            changes.push_back({each.slot, each.before, each.after});
        }
        // A step like any change, so that undo and redo always meet the list they were made
        // for; but the saved project names these sounds as before, so a saved list stays
        // saved.
        QUndoStack* const stack = hooks_.document->undoStack();
        // A sound found under another number of its bank is saved with that number: a change.
        const bool renumbered =
            std::any_of(decision.found.begin(), decision.found.end(), [](const auto& each) {
                return each.before.row.source.bankSound != each.after.row.source.bankSound;
            });
        const bool wasSaved = stack->isClean() && !renumbered;
        pushStep(stack,
                 std::make_unique<PutSlotsCommand>(hooks_.document->model(), std::move(changes),
                                                   texts::translated(texts::kStepSoundsFound)));
        if (wasSaved) {
            stack->setClean();
        }
        setStatus(texts::translated(texts::kStatusSoundsFound)
                      .arg(static_cast<qsizetype>(decision.found.size())));
    });
}

void ListController::takeRemeasured(const RemeasuredSlots& measured) {
    guarded(texts::kStatusActionFailed, [&] {
        const std::vector<ChangedFile> decided =
            decideChangedFiles(hooks_.document->table(), measured);
        if (decided.empty()) {
            return;
        }
        std::vector<PutSlotsCommand::Change> changes;
        for (const ChangedFile& each : decided) {
            changes.push_back({each.slot, each.before, each.after});
        }
        // A change of the list's sounds that the user made elsewhere: the saved project names
        // the same files, but what they hold is not what was saved.
        pushStep(hooks_.document->undoStack(),
                 std::make_unique<PutSlotsCommand>(hooks_.document->model(), std::move(changes),
                                                   texts::translated(texts::kStepFilesChanged)));
        setStatus(texts::translated(texts::kStatusFilesChanged)
                      .arg(static_cast<qsizetype>(decided.size())));
    });
}

void ListController::takeRewrittenBank(const std::vector<SoundSource>& exported,
                                       const std::vector<int>& rewritten,
                                       bool historyBankReplaced) {
    guarded(texts::kStatusActionFailed, [&] {
        const SlotTable& table = hooks_.document->table();
        std::vector<PutSlotsCommand::Change> changes;
        for (const int slot : rewritten) {
            // A slot changed since the export began names what it names now.
            if (slot < table.file_total_number() && table.row(slot).hasSound() &&
                table.row(slot).source == exported[static_cast<std::size_t>(slot)]) {
                changes.push_back(
                    {slot, table.slot(slot), slotOfRewrittenSound(table.row(slot).source, slot)});
            }
        }
        if (!changes.empty()) {
            pushStep(
                hooks_.document->undoStack(),
                std::make_unique<PutSlotsCommand>(hooks_.document->model(), std::move(changes),
                                                  texts::translated(texts::kStepBankRewritten)));
        }
        if (historyBankReplaced) {
            // The states before the export name the old bank's sounds, which are gone: the
            // history starts again with the list that names the new bank's. The list keeps a copy
            // of each sound, but a project saved from those states would name what is nowhere.
            hooks_.document->cutHistory();
        }
    });
}

void ListController::deleteSelected() {
    if (hooks_.held()) {
        return;
    }
    deleteSelectedRows(texts::translated(texts::kStepDelete), texts::kStatusDeleted);
}

void ListController::deleteAll() {
    if (hooks_.held()) {
        return;
    }
    const int n = hooks_.document->table().file_total_number();
    if (n > 0) {
        SlotTableModel* const model = hooks_.document->model();
        const QItemSelection occupied(model->index(0, 0),
                                      model->index(n - 1, SlotTableModel::ColumnCount - 1));
        hooks_.view->selectionModel()->select(occupied, QItemSelectionModel::Select);
    }
    deleteSelectedRows(texts::translated(texts::kStepDeleteAll), texts::kStatusDeletedAll);
}

void ListController::deleteSelectedRows(const QString& stepText, const char* doneText) {
    guarded(texts::kStatusActionFailed, [&] {
        if (hooks_.view->selectedRows().isEmpty()) {
            return;
        }
        const QList<int> chosen = selectedSlots();
        // Rows of empty slots only: nothing to remove and no step to undo, but the selection
        // goes, as for any deletion.
        if (!chosen.isEmpty()) {
            pushStep(hooks_.document->undoStack(),
                     std::make_unique<DeleteSlotsCommand>(
                         hooks_.document->model(), vectorOf(chosen), *hooks_.diag,
                         [this](const std::vector<int>& select) {
                             hooks_.view->selectRows(QList<int>(select.begin(), select.end()));
                         },
                         stepText));
            setStatus(texts::translated(doneText));
        }
        hooks_.view->clearSelection();
        hooks_.redraw();
    });
}

void ListController::moveSelected(int step) {
    if (hooks_.held()) {
        return;
    }
    const QList<int> chosen = selectedSlots();
    const std::vector<int> order =
        orderMovingByOne(hooks_.document->table().file_total_number(), vectorOf(chosen), step);
    if (isIdentity(order)) {
        return;
    }
    guarded(texts::kStatusActionFailed, [&] {
        pushStep(hooks_.document->undoStack(),
                 std::make_unique<MoveSlotsCommand>(
                     hooks_.document->model(), order, vectorOf(chosen),
                     [this](const std::vector<int>& select) {
                         hooks_.view->selectRows(QList<int>(select.begin(), select.end()));
                     }));
        setStatus(texts::translated(texts::kStatusMoved));
    });
}

void ListController::moveRows(const QList<int>& rows, int before) {
    if (hooks_.held()) {
        return;
    }
    const int n = hooks_.document->table().file_total_number();
    std::vector<int> chosen;
    for (const int row : rows) {
        if (row >= 0 && row < n) {
            chosen.push_back(row);
        }
    }
    const std::vector<int> order = orderMovingBefore(n, chosen, before);
    if (isIdentity(order)) {
        return;
    }
    guarded(texts::kStatusActionFailed, [&] {
        pushStep(
            hooks_.document->undoStack(),
            std::make_unique<MoveSlotsCommand>(
                hooks_.document->model(), order, chosen, [this](const std::vector<int>& select) {
                    hooks_.view->selectRows(QList<int>(select.begin(), select.end()));
                }));
        setStatus(texts::translated(texts::kStatusMoved));
    });
}

bool ListController::editSlot(int slot, const shaping::SoundEdits& edits, const QString& step) {
    if (hooks_.held()) {
        return false;
    }
    const SlotTable& table = hooks_.document->table();
    if (slot < 0 || slot >= table.file_total_number()) {
        return false;
    }
    if (!table.row(slot).hasSound()) {
        setStatus(soundlessStatusText(table));
        return false; // its length is unknown: no edit can be measured against it
    }
    const shaping::SoundEdits before = table.row(slot).source.edits;
    if (before == edits) {
        return true;
    }
    if (!table.fitsWith(slot, edits)) {
        setStatus(texts::translated(texts::kStatusTooLong));
        return false;
    }
    return guarded(texts::kStatusActionFailed, [&] {
        pushStep(hooks_.document->undoStack(),
                 std::make_unique<EditSlotCommand>(hooks_.document->model(), slot, before, edits,
                                                   step, nullptr, editGesture_));
        setStatus(texts::translated(texts::kStatusEdited).arg(step));
    });
}

const char* ListController::sliceSlot(int slot, const std::vector<shaping::SoundEdits>& slices) {
    if (hooks_.held()) {
        return texts::kSliceBusy;
    }
    const SlotTable& table = hooks_.document->table();
    if (slot < 0 || slot >= table.file_total_number() || !table.row(slot).hasSound()) {
        return texts::kSliceNoSound;
    }
    if (slices.size() < 2) {
        return texts::kSliceOnlyOne;
    }
    if (table.file_total_number() - 1 + static_cast<int>(slices.size()) > FILE_NUM_MAX) {
        return texts::kSliceTooMany;
    }
    const int count = static_cast<int>(slices.size());
    const bool done = guarded(texts::kStatusActionFailed, [&] {
        pushStep(hooks_.document->undoStack(),
                 std::make_unique<SliceSlotCommand>(hooks_.document->model(), slot,
                                                    slicedSlots(table, slot, slices),
                                                    texts::translated(texts::kStepSlice)));
        setStatus(texts::translated(texts::kStatusSliced).arg(count));
    });
    return done ? nullptr : static_cast<const char*>(texts::kStatusActionFailed);
}

void ListController::setOption(ExportOption which, bool value) {
    if (withOption(hooks_.document->options(), which, value) == hooks_.document->options()) {
        return;
    }
    guarded(texts::kStatusActionFailed, [&] {
        pushStep(hooks_.document->undoStack(),
                 std::make_unique<SetOptionCommand>(hooks_.document, which, value));
        setStatus(texts::translated(texts::kStatusEdited).arg(optionStepText(which)));
    });
}

void ListController::undo() {
    QUndoStack* const stack = hooks_.document->undoStack();
    if (hooks_.held() || !stack->canUndo()) {
        return;
    }
    guarded(texts::kStatusActionFailed, [&] {
        const QString text = stack->undoText();
        stack->undo();
        setStatus(texts::translated(texts::kStatusUndone).arg(text));
    });
}

void ListController::redo() {
    QUndoStack* const stack = hooks_.document->undoStack();
    if (hooks_.held() || !stack->canRedo()) {
        return;
    }
    guarded(texts::kStatusActionFailed, [&] {
        const QString text = stack->redoText();
        stack->redo();
        setStatus(texts::translated(texts::kStatusRedone).arg(text));
    });
}

} // namespace zelk::app
