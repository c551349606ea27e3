#include "intake/intake_controller.hpp"

#include <QTimer>
#include <sstream>
#include <utility>

namespace zelk::app {

namespace {

/// How often the status line's count follows the worker.
constexpr int kProgressMilliseconds = 100;

IntakeResult readRequest(const SlotTable& table, const std::vector<std::string>& paths,
                         const IntakeLoader& loader, const std::shared_ptr<std::atomic<bool>>& stop,
                         const std::shared_ptr<std::atomic<int>>& filesDone) {
    IntakeResult result;
    // Its own stream: the window's stream is only ever written on the window's thread.
    std::ostringstream diag;
    try {
        result.outcome = takeIn(table, paths, diag, loader, [&](std::size_t done) {
            filesDone->store(static_cast<int>(done));
            return !stop->load();
        });
    } catch (...) {
        result.outcome = {};
        result.failure = std::current_exception();
    }
    result.diagText = diag.str();
    return result;
}

} // namespace

IntakeController::IntakeController(JobService& jobs, std::shared_ptr<SoundPipeline> pipeline,
                                   std::function<SlotTable()> table,
                                   std::function<std::uint64_t()> revision, std::ostream& diag,
                                   QObject* parent)
    : QObject(parent), jobs_(&jobs), table_(std::move(table)), revision_(std::move(revision)),
      diag_(diag), loader_(checkedFileLoaderThrough(std::move(pipeline))) {
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressMilliseconds);
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        if (running_ != nullptr) {
            emit progressed(filesDone_->load(), static_cast<int>(running_->paths.size()));
        }
    });
}

IntakeController::~IntakeController() {
    // Told to nobody: the window is going.
    forgetAll();
}

void IntakeController::offer(std::vector<std::string> paths, Done done) {
    const bool wasBusy = isBusy();
    waiting_.push_back({std::move(paths), std::move(done)});
    if (running_ == nullptr) {
        startNext();
    }
    if (!wasBusy) {
        emit busyChanged(true);
    }
}

void IntakeController::abandon() {
    const bool wasBusy = isBusy();
    forgetAll();
    if (wasBusy) {
        emit busyChanged(false);
    }
}

void IntakeController::forgetAll() {
    waiting_.clear();
    if (running_ != nullptr) {
        // The file being read is left to its worker, which stops before the next one. A
        // service gone first has cancelled every job itself.
        stop_->store(true);
        if (jobs_ != nullptr) {
            jobs_->cancel(job_);
        }
        running_.reset();
        progressTimer_->stop();
    }
}

void IntakeController::startNext() {
    if (waiting_.empty()) {
        return;
    }
    running_ = std::make_unique<Request>(std::move(waiting_.front()));
    waiting_.pop_front();
    running_->revision = revision_();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    filesDone_ = std::make_shared<std::atomic<int>>(0);
    job_ = jobs_->start<IntakeResult>(
        JobKind::ReadPaths,
        [table = table_(), paths = running_->paths, loader = loader_, stop = stop_,
         done = filesDone_](JobContext&) { return readRequest(table, paths, loader, stop, done); },
        [this](const JobOutcome<IntakeResult>& outcome) {
            finishRunning(outcome.value, outcome.failure);
        });
    progressTimer_->start();
    emit progressed(0, static_cast<int>(running_->paths.size()));
}

void IntakeController::finishRunning(const IntakeResult& result,
                                     const std::exception_ptr& jobFailure) {
    if (running_ == nullptr) {
        return;
    }
    progressTimer_->stop();
    std::unique_ptr<Request> request = std::move(running_);
    if (request->revision != revision_()) {
        // Decided against a list that is no longer there: decided again, before anything
        // that came after it. Its sounds are decoded by now, so this is quick.
        waiting_.push_front(std::move(*request));
        startNext();
        return;
    }
    // A job that failed outside its own catch answers with an empty outcome: a failure, not
    // a drop that brought nothing.
    std::exception_ptr failure = result.failure ? result.failure : jobFailure;
    try {
        // The decision's own lines, written when it is taken.
        diag_ << result.diagText;
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    try {
        request->done(result.outcome, failure);
    } catch (...) {
        // The window reports its own failures; the next drop is still read.
    }
    startNext();
    if (!isBusy()) {
        emit busyChanged(false);
    }
}

} // namespace zelk::app
