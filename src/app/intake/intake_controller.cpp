#include "intake/intake_controller.hpp"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <sstream>
#include <utility>

namespace zelk::app {

namespace {

/// How often the status line's count follows the worker.
constexpr int kProgressMilliseconds = 100;

IntakeResult readRequest(const SlotTable& table, const std::vector<std::string>& paths,
                         const SoundLoader& loader, const std::shared_ptr<std::atomic<bool>>& stop,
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

IntakeController::IntakeController(std::shared_ptr<SoundPipeline> pipeline,
                                   std::function<SlotTable()> table,
                                   std::function<std::uint64_t()> revision, std::ostream& diag,
                                   QObject* parent)
    : QObject(parent), table_(std::move(table)), revision_(std::move(revision)), diag_(diag),
      loader_(loaderThrough(std::move(pipeline))) {
    pool_.setMaxThreadCount(1);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressMilliseconds);
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        if (running_ != nullptr) {
            emit progressed(filesDone_->load(), static_cast<int>(running_->paths.size()));
        }
    });
    connect(&watcher_, &QFutureWatcher<IntakeResult>::finished, this, [this] { finishRunning(); });
}

IntakeController::~IntakeController() {
    disconnect(&watcher_, nullptr, this, nullptr);
    abandon();
    pool_.waitForDone();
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
    waiting_.clear();
    if (stop_ != nullptr) {
        stop_->store(true);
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
    future_ = QtConcurrent::run(
        &pool_, [table = table_(), paths = running_->paths, loader = loader_, stop = stop_,
                 done = filesDone_] { return readRequest(table, paths, loader, stop, done); });
    watcher_.setFuture(future_);
    progressTimer_->start();
    emit progressed(0, static_cast<int>(running_->paths.size()));
}

void IntakeController::finishRunning() {
    if (running_ == nullptr || !future_.isFinished()) {
        return;
    }
    progressTimer_->stop();
    std::unique_ptr<Request> request = std::move(running_);
    const bool stopped = stop_->load();
    if (!stopped && request->revision != revision_()) {
        // Decided against a list that is no longer there: decided again, before anything
        // that came after it. Its sounds are decoded by now, so this is quick.
        waiting_.push_front(std::move(*request));
        startNext();
        return;
    }
    IntakeResult result = future_.result();
    if (!stopped) {
        std::exception_ptr failure = result.failure;
        try {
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
    }
    startNext();
    if (!isBusy()) {
        emit busyChanged(false);
    }
}

} // namespace zelk::app
