#include "export/export_controller.hpp"

#include "encoder/bank_export.hpp"
#include "export/replaced_bank.hpp"

#include <QtConcurrent/QtConcurrentRun>
#include <sstream>
#include <utility>

namespace zelk::app {

namespace {

/// The worker's whole job. Its lines go to a stream of its own: the window's stream is only
/// ever written on the window's thread.
ExportResult runExport(const std::shared_ptr<const ExportJob>& job, const SoundLoader& loader) {
    ExportResult result;
    std::ostringstream diag;
    try {
        // Asked before the old bank goes: afterwards its file is another file.
        const std::vector<int> rewritten = slotsReadFromFile(job->sources, job->output);
        exportBank(job->output, job->sources, job->options, diag, loader);
        result.rewrittenSlots = rewritten;
    } catch (...) {
        result.failure = std::current_exception();
    }
    result.diagText = diag.str();
    return result;
}

} // namespace

ExportController::ExportController(std::ostream& diag, Report report, QObject* parent)
    : QObject(parent), diag_(diag), report_(std::move(report)) {
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcher<ExportResult>::finished, this, [this] { reportEnd(); });
}

ExportController::~ExportController() {
    disconnect(&watcher_, nullptr, this, nullptr);
    if (running_) {
        future_.waitForFinished();
    }
}

void ExportController::start(ExportJob job) {
    job_ = std::make_shared<const ExportJob>(std::move(job));
    future_ = QtConcurrent::run(&pool_,
                                [job = job_, loader = loader_] { return runExport(job, loader); });
    running_ = true;
    watcher_.setFuture(future_);
}

void ExportController::finishNow() {
    if (!running_) {
        return;
    }
    future_.waitForFinished();
    reportEnd();
}

void ExportController::reportEnd() {
    // The watcher's signal may still arrive after finishNow() has reported.
    if (!running_ || !future_.isFinished()) {
        return;
    }
    running_ = false;
    const ExportResult result = future_.result();
    const std::shared_ptr<const ExportJob> job = std::move(job_);
    std::exception_ptr failure = result.failure;
    try {
        // The worker's lines, where the export wrote them before.
        diag_ << result.diagText;
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        report_.failed(*job, failure);
    } else {
        report_.succeeded(*job, result);
    }
}

} // namespace zelk::app
