/*
 * Runs one bank export as a job and reports its end through one of two callbacks. The job is
 * shared, read-only, by the worker and the report, so it lives until both are done with it. The
 * loader is copied at the start, so setting another affects only later exports.
 */
#include "export/export_controller.hpp"

#include "encoder/bank_export.hpp"
#include "export/replaced_bank.hpp"

#include <utility>

namespace zelk::app {

ExportController::ExportController(JobService& jobs, Report report, QObject* parent)
    : QObject(parent), jobs_(jobs), report_(std::move(report)) {}

void ExportController::start(ExportJob job) {
    auto shared = std::make_shared<const ExportJob>(std::move(job));
    running_ = true;
    id_ = jobs_.start<ExportResult>(
        JobKind::BuildBank,
        [job = shared, loader = loader_](JobContext& context) {
            ExportResult result;
            // Asked before the old bank goes: afterwards its file is another file.
            result.rewrittenSlots = slotsReadFromFile(job->sources, job->output);
            result.replacedHistoryBank = isOneOfFiles(job->banksOfHistory, job->output);
            exportBank(job->output, job->sources, job->options, context.diag(), loader);
            return result;
        },
        [this, shared](const JobOutcome<ExportResult>& outcome) {
            // Cleared before the report, so a callback already finds isRunning() false.
            running_ = false;
            if (outcome.failure) {
                report_.failed(*shared, outcome.failure);
            } else {
                report_.succeeded(*shared, outcome.value);
            }
        });
}

void ExportController::finishNow() {
    // id_ keeps the number of the last job after its end, so running_ decides whether there is one
    // to wait for.
    if (running_) {
        jobs_.finishNow(id_);
    }
}

} // namespace zelk::app
