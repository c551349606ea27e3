/*
 * Carries out edits on many chosen slots, each request ending in at most one undo step. Resets and
 * simple batch edits are planned from the table and applied at once. Silence trims and loudness
 * matching first copy the slots' sources, hand them to a job, and park its result in a member
 * until no files are being read in; applyFoundWhenFree then checks it against the list and applies
 * it. busy_ spans that whole wait and turns further requests away. All the changes go through
 * applyAsOneStep, which checks the total length before anything is pushed.
 */
#include "shaping/list_edits_controller.hpp"

#include "core/loudness/loudness_match.hpp"
#include "core/shaping/apply_edits.hpp"
#include "limits.hpp"
#include "list/slot_commands.hpp"
#include "preview/preview_texts.hpp"
#include "reason_texts.hpp"
#include "shaping/batch_edit_texts.hpp"
#include "window_texts.hpp"

#include <QUndoCommand>
#include <algorithm>

namespace zelk::app {

ListEditsController::ListEditsController(ListEditsHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    setObjectName("list_edits");
}

void ListEditsController::setSilenceThreshold(double thresholdDbfs) {
    // An ignored value leaves the earlier threshold in force, so a search started right after it
    // uses that one.
    if (shaping::kSilenceThresholdDbfsRange.contains(thresholdDbfs)) {
        thresholdDbfs_ = thresholdDbfs;
    }
}

bool ListEditsController::anyEdited(const QList<int>& chosen) const {
    const SlotTable& table = hooks_.model->table();
    return std::any_of(chosen.begin(), chosen.end(), [&](int slot) {
        // The bounds are tested first, so row() is not asked for a slot outside the table.
        return slot >= 0 && slot < table.file_total_number() && table.row(slot).hasSound() &&
               !table.row(slot).source.edits.isEmpty();
    });
}

void ListEditsController::trimSilence(const QList<int>& chosen) {
    // One search at a time: waitingToApply_ has room for a single result, and a second one would
    // replace the first.
    if (busy_) {
        return;
    }
    const SlotTable& table = hooks_.model->table();
    std::vector<Found> asked;
    for (const int slot : chosen) {
        // A missing slot has no sound to search, and takes no edit until it is found.
        if (slot >= 0 && slot < table.file_total_number() && table.row(slot).hasSound()) {
            // The source is copied. The worker then needs nothing from the table, and applyTrims
            // can compare the copy with what the slot holds by that time.
            asked.push_back(Found{slot, table.row(slot).source, std::nullopt, nullptr});
        }
    }
    if (asked.empty()) {
        return;
    }
    busy_ = true;
    emit busyChanged(true);
    hooks_.showStatus(texts::translated(texts::kStatusFindingSilence), {});
    // Each sound is decoded once for the whole window; a file changed on disk is read again,
    // which must never happen on the window's thread.
    hooks_.jobs->start<std::vector<Found>>(
        JobKind::FindSilence,
        [asked = std::move(asked), threshold = thresholdDbfs_,
         pipeline = hooks_.pipeline](JobContext&) mutable {
            // A failure is kept with its slot instead of leaving the job as an exception;
            // applyTrims rethrows it to get at its message.
            for (Found& each : asked) {
                try {
                    // Inside the trim each slot has: a trim set by hand is narrowed, never undone.
                    each.span = shaping::silenceTrimWithin(*pipeline->workingSound(each.source),
                                                           each.source.edits, threshold);
                } catch (const std::exception&) {
                    each.failure = std::current_exception();
                }
            }
            return asked;
        },
        [this](const JobOutcome<std::vector<Found>>& outcome) {
            // The result is parked even when the list is free, so that listFreed can later take it
            // up by the same path.
            waitingToApply_ = outcome.value;
            applyFoundWhenFree();
        });
}

void ListEditsController::listFreed() {
    applyFoundWhenFree();
}

// Called both when a job ends and when the list is freed, whichever comes last doing the work.
// With files still pending it returns with busy_ set, so the commands stay held back; an unset
// intakePending hook counts as nothing pending.
void ListEditsController::applyFoundWhenFree() {
    if ((!waitingToApply_ && !matchToApply_) || (hooks_.intakePending && hooks_.intakePending())) {
        return;
    }
    // Lowered before the result is applied but announced after it: code called in between already
    // sees isBusy() as false, while busyChanged follows once the list has its changes.
    busy_ = false;
    if (waitingToApply_) {
        const std::vector<Found> found = std::move(*waitingToApply_);
        // Moving the value out does not empty the optional. Without the reset, the next listFreed
        // would take the same result as waiting again.
        waitingToApply_.reset();
        applyTrims(found);
    } else {
        const MatchMeasured found = std::move(*matchToApply_);
        matchToApply_.reset();
        applyMatch(found);
    }
    emit busyChanged(false);
}

// Sorts each slot into left whole, already trimmed or to be changed, and touches the list only
// after the loop. A stale source or a failed read therefore ends the request with no slot altered.
void ListEditsController::applyTrims(const std::vector<Found>& found) {
    const SlotTable& table = hooks_.model->table();
    std::vector<Change> changes;
    QStringList whole;
    for (const Found& each : found) {
        // Nothing may change the list meanwhile; should it have, these trims are for sounds
        // no longer there.
        if (each.slot >= table.file_total_number() ||
            !(table.row(each.slot).source == each.source)) {
            // Empty texts take the searching message off the status line.
            hooks_.showStatus({}, {});
            return;
        }
        if (each.failure) {
            try {
                std::rethrow_exception(each.failure);
            } catch (const std::exception& e) {
                if (hooks_.diag != nullptr) {
                    *hooks_.diag << e.what() << '\n';
                }
                hooks_.showStatus(texts::translated(texts::kStatusActionFailed), failureTip(e));
            }
            return; // all or nothing, as for every other step
        }
        // Nothing in this sound rises above the threshold. It is noted by its number for the
        // status line and does not stop the other slots from being trimmed.
        if (!each.span) {
            whole.push_back(QString::fromStdString(SlotTable::numberText(each.slot)));
            continue;
        }
        const shaping::SoundEdits& before = each.source.edits;
        // Compares the frames kept rather than the stored trim: for an unedited sound of 48000
        // frames, a found span of 0 to 48000 is no change, though storing it would mark the slot
        // as edited.
        const shaping::KeptFrames kept =
            shaping::keptFrames(table.row(each.slot).uneditedFrames, before);
        if (each.span->start == kept.start && each.span->end == kept.end) {
            continue; // keeps what it keeps already: no step, and an unedited slot stays so
        }
        const shaping::SoundEdits after = shaping::withTrim(before, *each.span);
        if (!(after == before)) {
            changes.push_back(Change{each.slot, before, after});
        }
    }
    // `found` holds at least one slot, since trimSilence starts no job for none, so equal sizes
    // mean that every sound was left whole.
    if (whole.size() == static_cast<qsizetype>(found.size())) {
        hooks_.showStatus(texts::translated(texts::kStatusNoSoundAboveThreshold), {});
        return;
    }
    // `changes` is empty when the sounds were trimmed this closely already; no step is pushed
    // then, and the status below still appears. After a refusal or failure the status already
    // shown must stay, hence the return.
    if (!changes.empty() &&
        applyAsOneStep(std::move(changes), texts::translated(texts::kStepTrimSilence)) !=
            Applied::Done) {
        return;
    }
    hooks_.showStatus(whole.isEmpty()
                          ? texts::translated(texts::kStatusTrimmedSilence)
                          : texts::translated(texts::kStatusTrimmedSilenceSomeWhole)
                                .arg(whole.join(texts::translated(texts::kTipEditsSeparator))),
                      {});
}

void ListEditsController::resetEdits(const QList<int>& chosen) {
    if (busy_) {
        return;
    }
    const SlotTable& table = hooks_.model->table();
    std::vector<Change> changes;
    for (const int slot : chosen) {
        if (slot >= 0 && slot < table.file_total_number() && table.row(slot).hasSound() &&
            !table.row(slot).source.edits.isEmpty()) {
            // The empty braces are default SoundEdits, that is, no edit. A reset gives trimmed
            // frames back, so it can lengthen the list and be refused as too long.
            changes.push_back(Change{slot, table.row(slot).source.edits, {}});
        }
    }
    if (changes.empty()) {
        return;
    }
    if (applyAsOneStep(std::move(changes), texts::translated(texts::kStepResetEdits)) ==
        Applied::Done) {
        hooks_.showStatus(texts::translated(texts::kStatusEditsReset), {});
    }
}

namespace {

QString batchEditName(BatchEditKind kind) {
    switch (kind) {
    case BatchEditKind::Gain:
        return texts::translated(texts::kBatchEditGain);
    case BatchEditKind::Normalize:
        return texts::translated(texts::kBatchEditNormalize);
    case BatchEditKind::RemoveDc:
        return texts::translated(texts::kBatchEditRemoveDc);
    case BatchEditKind::FadeIn:
        return texts::translated(texts::kBatchEditFadeIn);
    case BatchEditKind::FadeOut:
        return texts::translated(texts::kBatchEditFadeOut);
    case BatchEditKind::TrimSilence:
        return texts::translated(texts::kStepTrimSilence);
    case BatchEditKind::MatchLoudness:
        return texts::translated(texts::kStepMatchLoudness);
    case BatchEditKind::Reset:
        break;
    }
    // Reset leaves the switch to reach this line. With no default label, a compiler can warn when
    // a new kind has no case.
    return texts::translated(texts::kStepBatchReset);
}

} // namespace

const char* ListEditsController::applyBatchEdit(const QList<int>& chosen, const BatchEdit& edit) {
    if (busy_) {
        return nullptr;
    }
    if (edit.kind == BatchEditKind::TrimSilence) {
        // The threshold is kept, not just used once: later trimSilence calls search with it too.
        setSilenceThreshold(edit.value);
        trimSilence(chosen);
        // Returned before the search has ended, so a later failure or a sound left whole is told
        // only in the status line.
        return nullptr;
    }
    if (edit.kind == BatchEditKind::MatchLoudness) {
        return matchLoudness(chosen, edit);
    }
    const BatchEditPlan plan =
        planBatchEdit(hooks_.model->table(), std::vector<int>(chosen.begin(), chosen.end()), edit);
    const QString name = batchEditName(edit.kind);
    if (!plan.changes.empty()) {
        std::vector<Change> changes;
        for (const BatchEditPlan::Change& each : plan.changes) {
            changes.push_back(Change{each.slot, each.before, each.after});
        }
        switch (applyAsOneStep(std::move(changes), name)) {
        case Applied::Done:
            break;
        case Applied::TooLong:
            // The key is returned untranslated for the caller to show; applyAsOneStep has already
            // put the same text in the status line.
            return texts::kStatusTooLong;
        case Applied::Failed:
            return texts::kStatusActionFailed;
        }
    }
    // Each arg() fills the lowest-numbered place left, so the order of the calls matters: the name
    // goes into %1, then the count into %2. The bank text below numbers them the other way round,
    // count first.
    QString text = plan.changes.empty() ? texts::translated(texts::kStatusBatchNothing).arg(name)
                                        : texts::translated(texts::kStatusBatchApplied)
                                              .arg(name)
                                              .arg(static_cast<qsizetype>(plan.changes.size()));
    if (plan.bankSoundsLeft > 0) {
        text += texts::translated(texts::kStatusBatchBankLeft).arg(plan.bankSoundsLeft).arg(name);
    }
    if (plan.missingSkipped > 0) {
        text += texts::translated(texts::kStatusBatchMissingSkipped).arg(plan.missingSkipped);
    }
    hooks_.showStatus(text, {});
    return nullptr;
}

const char* ListEditsController::matchLoudness(const QList<int>& chosen, const BatchEdit& edit) {
    const SlotTable& table = hooks_.model->table();
    // What cannot take part (bank sounds, missing slots) is counted as for 音量.
    const BatchEditPlan left =
        planBatchEdit(table, std::vector<int>(chosen.begin(), chosen.end()), edit);
    // Filled in the order of the struct's fields. Only the two counts of `left` are used; its
    // changes are dropped, because the gains are not known until the sounds are measured.
    MatchMeasured asked{{}, matchTargetOf(edit), left.bankSoundsLeft, left.missingSkipped, {}};
    for (const int slot : chosen) {
        if (slot >= 0 && slot < table.file_total_number() && table.row(slot).hasSound() &&
            !table.row(slot).source.isBankSound()) {
            asked.measured.push_back({slot, table.row(slot).source, {}});
        }
    }
    // Unlike trimSilence, this goes on even with nothing to measure, for instance when only bank
    // sounds are chosen: the caller is told to wait, so loudnessMatchEnded has to follow.
    busy_ = true;
    emit busyChanged(true);
    hooks_.showStatus(texts::translated(texts::kBatchEditMeasuring), {});
    // Each sound is decoded once for the whole window; a file changed on disk is read again,
    // which must never happen on the window's thread.
    hooks_.jobs->start<MatchMeasured>(
        JobKind::MeasureLoudness,
        [asked = std::move(asked), pipeline = hooks_.pipeline](JobContext&) mutable {
            // One try around the whole loop: the first unreadable sound ends the measuring, as the
            // match is applied to all of the sounds or to none.
            try {
                for (MeasuredSlot& each : asked.measured) {
                    each.measure = loudness::matchMeasureOf(*pipeline->workingSound(each.source),
                                                            each.source.edits);
                }
            } catch (const std::exception&) {
                asked.failure = std::current_exception();
            }
            return asked;
        },
        [this](const JobOutcome<MatchMeasured>& outcome) {
            matchToApply_ = outcome.value;
            applyFoundWhenFree();
        });
    // Not a refusal, although it is not null: it tells the caller that the outcome comes later by
    // signal.
    return texts::kBatchEditMeasuring;
}

// Each way out emits loudnessMatchEnded once, since a dialog may be waiting on it. A new early
// return must do the same.
void ListEditsController::applyMatch(const MatchMeasured& found) {
    const SlotTable& table = hooks_.model->table();
    // All the slots are checked before anything is planned: the sounds are matched as a set, so
    // one stale measure spoils the plan for the rest.
    for (const MeasuredSlot& each : found.measured) {
        // Nothing may change the list meanwhile; should it have, these measures are for
        // sounds no longer there.
        if (each.slot >= table.file_total_number() ||
            !(table.row(each.slot).source == each.source)) {
            hooks_.showStatus({}, {});
            emit loudnessMatchEnded(texts::kStatusActionFailed, {});
            return;
        }
    }
    if (found.failure) {
        try {
            std::rethrow_exception(found.failure);
        } catch (const std::exception& e) {
            if (hooks_.diag != nullptr) {
                *hooks_.diag << e.what() << '\n';
            }
            hooks_.showStatus(texts::translated(texts::kStatusActionFailed), failureTip(e));
        }
        emit loudnessMatchEnded(texts::kStatusActionFailed, {});
        return;
    }
    const LoudnessMatchPlan plan = planLoudnessMatch(found.measured, found.targetLufs);
    // The status texts name the gain, which is what the sounds take, while the undo step carries
    // the name of the match.
    const QString level = texts::translated(texts::kBatchEditGain);
    if (!plan.changes.empty()) {
        std::vector<Change> changes;
        for (const BatchEditPlan::Change& each : plan.changes) {
            changes.push_back(Change{each.slot, each.before, each.after});
        }
        switch (applyAsOneStep(std::move(changes), texts::translated(texts::kStepMatchLoudness))) {
        case Applied::Done:
            break;
        case Applied::TooLong:
            emit loudnessMatchEnded(texts::kStatusTooLong, {});
            return;
        case Applied::Failed:
            emit loudnessMatchEnded(texts::kStatusActionFailed, {});
            return;
        }
    }
    // The target comes from the plan, not from the request, which may have left it open. It is
    // dereferenced only when some sound was matched.
    QString text = plan.matchedCount == 0 ? texts::translated(texts::kStatusBatchNothing).arg(level)
                                          : texts::translated(texts::kStatusLoudnessMatched)
                                                .arg(plan.matchedCount)
                                                .arg(QString::number(*plan.targetLufs, 'f', 1));
    // The status line gives one figure for both causes: two held by their peak and one by the gain
    // range read as 3. The plan sent with the signal keeps them apart.
    const auto heldCount = static_cast<int>(plan.heldByPeak.size() + plan.heldByGainRange.size());
    if (heldCount > 0) {
        text += texts::translated(texts::kStatusLoudnessHeld).arg(heldCount);
    }
    if (!plan.tooQuiet.empty()) {
        text += texts::translated(texts::kStatusLoudnessTooQuiet)
                    .arg(static_cast<int>(plan.tooQuiet.size()));
    }
    if (found.bankSoundsLeft > 0) {
        text += texts::translated(texts::kStatusBatchBankLeft).arg(found.bankSoundsLeft).arg(level);
    }
    if (found.missingSkipped > 0) {
        text += texts::translated(texts::kStatusBatchMissingSkipped).arg(found.missingSkipped);
    }
    hooks_.showStatus(text, {});
    emit loudnessMatchEnded(nullptr, plan);
}

// Works in two passes: first the length the list would have with all changes in, then the
// commands. A refusal comes before any command exists, so the list and the undo history stay as
// they were.
ListEditsController::Applied ListEditsController::applyAsOneStep(std::vector<Change> changes,
                                                                 const QString& step) {
    const SlotTable& table = hooks_.model->table();
    // The new length less the present one: negative for a trim, positive when a reset brings
    // frames back.
    const auto growth = [&](const Change& change) {
        return table.editedFrames(change.slot, change.after) -
               table.file_sizes()[static_cast<std::size_t>(change.slot)];
    };
    std::int64_t total = table.file_total_size();
    for (const Change& change : changes) {
        // Only the sum counts: in a list of 48 s, one sound growing by 3 s and another shrinking
        // by 2 s give 49 s, which fits, although the growth alone would not.
        total += growth(change);
    }
    if (total > FRAME_NUM_MAX) {
        hooks_.showStatus(texts::translated(texts::kStatusTooLong), {});
        return Applied::TooLong;
    }
    // Shorter sounds first: every slot's edit then fits on its own, undone in the reverse
    // order as well, since the total only falls and then rises to a total that fits.
    std::stable_partition(changes.begin(), changes.end(),
                          [&](const Change& change) { return growth(change) <= 0; });
    auto parent = std::make_unique<QUndoCommand>(step);
    for (const Change& change : changes) {
        // Not a leak: a QUndoCommand made with a parent belongs to it. The parent redoes its
        // children in the order they were made and undoes them in reverse, which is what the
        // sorting above relies on.
        new EditSlotCommand(hooks_.model, change.slot, change.before, change.after, step,
                            parent.get());
    }
    // No status is set for a failure here, because push has already given the reason.
    return hooks_.push(std::move(parent)) ? Applied::Done : Applied::Failed;
}

} // namespace zelk::app
