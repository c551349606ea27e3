/*
 * Lets the user pick a file for a missing sound, has it checked in a job and applies the result as
 * one undo step. relink runs the dialog and starts the job, whose outcome goes either to a failure
 * message or to checked. checked decides the answers against the list as it stands by then and
 * pushes a single command for the slots found. busy_ spans the time from the job's start to its
 * outcome and turns away further calls to relink.
 */
#include "list/relink_controller.hpp"

#include "file_dialogs.hpp"
#include "jobs/job_failure_text.hpp"
#include "list/relink_texts.hpp"
#include "list/slot_commands.hpp"
#include "path_text.hpp"
#include "reason_texts.hpp"
#include "relabel.hpp"

#include <QFileDialog>
#include <QStringList>

namespace zelk::app {
namespace {

QString relinkedTip(const RelinkDecision& decision) {
    // Which slots took which file, one a line, numbered as the list numbers them: a neighbour
    // found beside the chosen file is never a surprise.
    QStringList lines;
    for (const RelinkDecision::Found& each : decision.found) {
        lines << QStringLiteral("%1: %2 \u2192 %3")
                     .arg(QString::fromStdString(SlotTable::numberText(each.slot)),
                          textOf(each.before.row.source.shownPath()),
                          textOf(each.after.row.source.shownPath()));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

std::unique_ptr<QFileDialog> makeRelinkDialog(QWidget* parent, const QString& startFolder) {
    std::unique_ptr<QFileDialog> dialog = makeOpenDialog(parent, startFolder);
    labelled(dialog.get(), texts::kRelinkTitle, LabelPart::WindowTitle);
    // Limits the choice to one file that exists, which is why askRelinkPath can take the front of
    // the selection.
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::optional<QString> askRelinkPath(QWidget* parent, const QString& startFolder) {
    const std::unique_ptr<QFileDialog> dialog = makeRelinkDialog(parent, startFolder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().front();
}

RelinkController::RelinkController(RelinkHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    setObjectName("relink");
}

void RelinkController::relink(int slot) {
    const SlotTable& table = hooks_.model->table();
    if (isBusy() || slot < 0 || slot >= table.file_total_number() || table.row(slot).hasSound()) {
        return;
    }
    // Copied out before the dialog opens, because its event loop can let the list change while the
    // user chooses.
    const QString missingFile = QString::fromStdString(table.row(slot).source.file);
    const std::optional<QString> chosen =
        dialog_(hooks_.owner, startFolderFor(lastFolder(), missingFile));
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    // Asked for against the list as it is after the dialog: the user may not have been the
    // only one changing it meanwhile.
    std::vector<RelinkLook> looks =
        relinkLooksFor(hooks_.model->table(), slot, chosen->toStdString());
    // Empty when the slot has gone or got its sound while the dialog was open, so there is nothing
    // left to check.
    if (looks.empty()) {
        return;
    }
    // Set before the job starts, so a second relink is refused from here on; both paths of the
    // outcome must clear it, or relinking would stay blocked.
    busy_ = true;
    hooks_.showStatus(texts::translated(texts::kStatusRelinking), {});
    hooks_.jobs->start<std::vector<RelinkLook>>(
        JobKind::RecheckMissing,
        [looks = std::move(looks), load = hooks_.load](JobContext&) mutable {
            // The lambda is mutable so that the looks can be moved into the check instead of
            // copied.
            return checkRelinks(std::move(looks), load);
        },
        [this](const JobOutcome<std::vector<RelinkLook>>& outcome) {
            if (outcome.failure) {
                // No answer is no relinking: nothing of the list changes, and the user is told.
                busy_ = false;
                emit busyChanged(false);
                hooks_.showStatus(texts::translated(texts::kStatusRelinkRefused)
                                      .arg(reasonText(ErrorKind::Other)),
                                  QString::fromStdString(jobFailureText(outcome.failure)));
                return;
            }
            checked(outcome.value);
        });
    emit busyChanged(true);
}

void RelinkController::checked(const std::vector<RelinkLook>& answers) {
    // Cleared before the answers are decided, so the early returns below cannot leave the
    // controller busy.
    busy_ = false;
    emit busyChanged(false);
    const RelinkDecision decision = decideRelinks(hooks_.model->table(), answers);
    if (decision.isStale) {
        // Empty texts replace the message that the files are being checked, which would otherwise
        // stay on show after the job.
        hooks_.showStatus({}, {});
        return;
    }
    if (decision.refusalKind) {
        // A file that can be read but is too short for the trim gets its own sentence, because its
        // refusal kind is only Other. The detailed refusal goes along as the second text.
        const QString reason = decision.isShorterThanTrim
                                   ? texts::translated(texts::kRelinkShorterThanTrim)
                                   : reasonText(*decision.refusalKind);
        hooks_.showStatus(texts::translated(texts::kStatusRelinkRefused).arg(reason),
                          QString::fromStdString(decision.refusal));
        return;
    }
    std::vector<PutSlotsCommand::Change> changes;
    for (const RelinkDecision::Found& each : decision.found) {
        // Both states come from the decision, so the command has what it needs to go either way.
        changes.push_back({each.slot, each.before, each.after});
    }
    if (changes.empty()) {
        hooks_.showStatus({}, {});
        return;
    }
    // When the push fails, neither the folder nor the status is touched here, since push reports
    // its own failure.
    if (hooks_.push(std::make_unique<PutSlotsCommand>(hooks_.model, std::move(changes),
                                                      texts::translated(texts::kStepRelink)))) {
        // The front answer is the chosen file, as relinkLooksFor puts that look first and the
        // check keeps the order.
        rememberFolderOf(QString::fromStdString(answers.front().newFile));
        // The count includes the neighbours: the chosen slot and two others give 3, with three
        // lines in the tip.
        hooks_.showStatus(texts::translated(texts::kStatusRelinked)
                              .arg(static_cast<qsizetype>(decision.found.size())),
                          relinkedTip(decision));
    }
}

} // namespace zelk::app
