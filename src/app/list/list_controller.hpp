// The commands that change the document, each one undo step: drops and openings taken in,
// deletions, moves, a slot's edits, the options, missing sounds found again, undo and redo.
// A command that fails half-way leaves the list as it was before it, and the status line says
// so with the reason in its tooltip.
#pragma once

#include "core/intake/slot_table.hpp"
#include "core/shaping/sound_edits.hpp"
#include "document/option_command.hpp"
#include "list/missing_recheck.hpp"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

class QUndoCommand;

namespace zelk::app {

class Document;
class SoundListView;
struct IntakeOutcome;

struct ListHooks {
    Document* document = nullptr;
    SoundListView* view = nullptr;
    std::ostream* diag = nullptr;
    /// Shows a text in the window's status line, with the reason behind it.
    std::function<void(const QString& text, const QString& why)> showStatus;
    /// True while work under way is being decided against the list as it is (files being read,
    /// silence being found, a project being read): the user's changes wait for it.
    std::function<bool()> held;
    /// Writes the counters and the list's look again, as a drop and a deletion do even when
    /// they change nothing.
    std::function<void()> redraw;
};

class ListController : public QObject {
    Q_OBJECT

  public:
    ListController(ListHooks hooks, QObject* parent);

    /// The occupied slots whose rows are selected, top to bottom.
    QList<int> selectedSlots() const;

    void deleteSelected();
    void deleteAll();
    void moveSelected(int step);
    void moveRows(const QList<int>& rows, int before);
    /// Gives `slot` new edits as one step named `step` (the same edit changed again within one
    /// gesture joins it); refused with the "too long" status when the total would pass 50 s.
    /// Returns whether the slot holds `edits` now.
    bool editSlot(int slot, const shaping::SoundEdits& edits, const QString& step);
    /// Replaces `slot` by one slot per edits of `slices` (its sound with each slice's trim), in
    /// place, as one step. Returns why it was refused (the untranslated text), or nullptr when
    /// the list holds the slices now.
    const char* sliceSlot(int slot, const std::vector<shaping::SoundEdits>& slices);
    /// A new drag, key press or field: its edits are a step of their own.
    void startEditGesture() { ++editGesture_; }
    /// An option ticked or unticked by the user.
    void setOption(ExportOption which, bool value);
    void undo();
    void redo();

    /// What one drop or opening brought, decided against the list as it is now, appended, or
    /// put in front of slot `at` (a take recorded onto a chosen slot). Returns how many sounds
    /// joined the list.
    int takeIntake(const IntakeOutcome& outcome, const std::exception_ptr& failure, int at = -1);
    /// The missing slots still the same take what looking again found, as one step.
    void takeRelooked(const RelookedSlots& found);
    /// The slots whose sound file has another length now take it, as one step.
    void takeRemeasured(const RemeasuredSlots& measured);
    /// An export of `exported` has replaced the bank of the slots `rewritten`: those still
    /// holding the same sound now name it in the new bank. When the bank was one the history
    /// holds sounds of (`historyBankReplaced`), the history is cut there, so that no undo or
    /// redo brings back a sound that no file holds any more.
    void takeRewrittenBank(const std::vector<SoundSource>& exported,
                           const std::vector<int>& rewritten, bool historyBankReplaced);

    /// Applies `step` and keeps it as one undo step; false when it failed (the list is then as
    /// it was, and the status line says `failure` with the reason).
    bool push(std::unique_ptr<QUndoCommand> step, const char* failure);

  private:
    void deleteSelectedRows(const QString& stepText, const char* doneText);
    /// Runs `work`; any exception leaves the list as it was before and shows `failure` in the
    /// status line, with the reason in its tooltip.
    bool guarded(const char* failure, const std::function<void()>& work);
    void setStatus(const QString& text, const QString& why = {});
    void line(const std::string& text);

    ListHooks hooks_;
    /// Counts the gestures on the preview's handles and fields: edits of different ones never
    /// join into one undo step.
    std::uint64_t editGesture_ = 0;
};

} // namespace zelk::app
