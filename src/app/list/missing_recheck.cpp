/*
 * Looks again for the sounds of soundless slots and works out which slots of a list can take the
 * answers. start copies what the slots ask for out of the table and hands it to a job, where
 * relook fills in a check for each entry. ended passes the answers to the callbacks, the
 * remeasured files before the relooked slots. decideRelooked is a separate step that compares
 * answers with a table and returns a decision without changing that table. start and ended share
 * running_ and waiting_, which keep one look going at a time.
 */
#include "list/missing_recheck.hpp"

#include "core/intake/past_the_total_text.hpp"

#include <utility>

namespace zelk::app {

RelookedSlots soundlessSlotsOf(const SlotTable& table) {
    RelookedSlots wanted;
    for (const int k : table.soundlessSlots()) {
        wanted.push_back({k, project::slotFor(table.row(k).source), {}});
    }
    return wanted;
}

RelookedSlots relook(RelookedSlots wanted, const SoundLoader& load) {
    for (Relooked& each : wanted) {
        // The trim's fault names the file it is measured against.
        each.check = project::checkSlot(each.asked, static_cast<std::size_t>(each.slot),
                                        each.asked.file, {}, load);
        each.check.working = Sound{}; // the pipeline keeps the sound itself
    }
    return wanted;
}

// Changing only the trim while a look runs is enough to drop its answer, since the edits are
// compared too.
bool stillAsks(const SlotTable::Row& row, const Relooked& relooked) {
    return !row.hasSound() && row.source.file == relooked.asked.file &&
           row.source.bankSound == relooked.asked.bankSound &&
           row.source.edits == relooked.asked.edits;
}

RelookDecision decideRelooked(const SlotTable& table, const RelookedSlots& answers) {
    RelookDecision decision;
    // Recoveries are made on a copy, so each sound found takes up room before the next one is
    // tried.
    SlotTable trial = table;
    for (const Relooked& each : answers) {
        // The bound is tested before row is read: with 5 slots left, an answer for slot 7 is
        // skipped.
        if (each.slot >= trial.file_total_number() || !stillAsks(trial.row(each.slot), each)) {
            continue;
        }
        if (!each.check.ok()) {
            const auto why = SlotTable::Absence::refused(each.check.refusal, each.check.kind);
            // A refusal equal to the recorded absence is left out, so a look that learns nothing
            // new gives an empty decision.
            if (!(trial.row(each.slot).absence == why)) {
                decision.stillSoundless.push_back({each.slot, why});
            }
            continue;
        }
        const SlotTable::Slot before = trial.slot(each.slot);
        if (trial.recover(each.slot, each.check.source, each.check.uneditedFrames,
                          pastTheTotalText(each.asked.file, each.check.frames))) {
            decision.found.push_back({each.slot, before, trial.slot(each.slot)});
        } else if (!(before.row.absence == trial.row(each.slot).absence)) {
            decision.stillSoundless.push_back({each.slot, *trial.row(each.slot).absence});
        }
    }
    return decision;
}

MissingRecheck::MissingRecheck(JobService& jobs, SoundLoader load,
                               std::function<void(const RelookedSlots&)> apply, QObject* parent)
    : QObject(parent), jobs_(jobs), load_(std::move(load)), apply_(std::move(apply)) {}

void MissingRecheck::alsoRemeasure(SoundLength lengthOf,
                                   std::function<void(const RemeasuredSlots&)> apply) {
    lengthOf_ = std::move(lengthOf);
    applyRemeasured_ = std::move(apply);
}

void MissingRecheck::start(const SlotTable& table, std::function<void()> then) {
    if (then) {
        // Queued before the running check, so a call made during a look keeps its callback, though
        // its table is not read.
        waiting_.push_back(std::move(then));
    }
    if (running_) {
        return;
    }
    running_ = true;
    RemeasuredSlots files = lengthOf_ ? soundFilesOf(table) : RemeasuredSlots{};
    jobs_.start<Answers>(
        JobKind::RecheckMissing,
        [wanted = soundlessSlotsOf(table), load = load_, files = std::move(files),
         lengthOf = lengthOf_](JobContext&) mutable {
            return Answers{remeasure(std::move(files), lengthOf), relook(std::move(wanted), load)};
        },
        [this](const JobOutcome<Answers>& outcome) { ended(outcome.value); });
}

void MissingRecheck::ended(const Answers& answers) {
    // The flag is cleared and the queue emptied before any callback runs, so a callback may call
    // start again without altering the vector looped over below.
    running_ = false;
    std::vector<std::function<void()>> waiting;
    waiting.swap(waiting_);
    if (applyRemeasured_) {
        applyRemeasured_(answers.remeasured);
    }
    apply_(answers.relooked);
    for (const std::function<void()>& then : waiting) {
        then();
    }
}

} // namespace zelk::app
