#include "jobs/job_service.hpp"

#include "core/thread/owned_threads.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <utility>

namespace zelk::app {

namespace {

/// Enough for every kind of job to run beside the others: the controllers keep their own jobs
/// one at a time where their order matters.
constexpr int kWorkers = 8;
/// A listing and room for a few stuck ones.
constexpr int kPortListers = 4;

QThreadPool* newPool(QObject* owner, int threads) {
    auto* pool = new QThreadPool(owner);
    pool->setMaxThreadCount(threads);
    return pool;
}

/// A pool whose workers still run is never destroyed here (its destructor would wait for them
/// without end): it is handed to the process's end, which waits for it a bounded time and then
/// leaves it behind with whatever is stuck in it.
void leaveToProcessEnd(QThreadPool* pool) {
    pool->setParent(nullptr);
    thread::waitAtExit([pool](std::chrono::milliseconds limit) {
        if (!pool->waitForDone(static_cast<int>(limit.count()))) {
            return false; // left behind with what is stuck in it
        }
        delete pool; // asked once: its workers are done, so this never waits
        return true;
    });
}

/// Work that shows itself elsewhere, or that the window does on its own: no busy cursor.
bool isQuiet(JobKind kind) {
    switch (kind) {
    case JobKind::MakePreview:
    case JobKind::CountClips:
    case JobKind::RepairTakes:
    case JobKind::MakeSendBank:
    case JobKind::ListPorts:
        return true;
    default:
        return false;
    }
}

} // namespace

JobService::JobService(std::ostream& diag, QObject* parent) : QObject(parent), diag_(diag) {
    pool_ = newPool(this, kWorkers);
    portsPool_ = newPool(this, kPortListers);
}

JobService::~JobService() {
    // Told to nobody: whoever listened is going too.
    disconnect(this, &JobService::busyChanged, nullptr, nullptr);
    // A bank being written is finished first: a window never goes while its file is half
    // written. Reading is only abandoned. Even that wait has the process's limit: a bank written
    // to a mount that no longer answers is left to the process's end (the file is replaced
    // whole or not at all, so nothing is left half written).
    for (auto& [id, job] : running_) {
        if (job.kind == JobKind::BuildBank) {
            waitAtClose(job);
        }
    }
    cancelAll();
    for (auto& [id, job] : running_) {
        job.watcher->disconnect(this);
    }
    // The jobs hold only values of their own: they may end after the window without harm.
    for (QThreadPool* pool : {pool_.data(), portsPool_.data()}) {
        if (pool != nullptr && pool->activeThreadCount() > 0) {
            leaveToProcessEnd(pool);
        }
    }
}

void JobService::renewWorkers() {
    QThreadPool* const old = pool_;
    pool_ = newPool(this, kWorkers);
    if (old != nullptr) {
        if (old->waitForDone(static_cast<int>(thread::kExitWaitLimit.count()))) {
            delete old;
        } else {
            leaveToProcessEnd(old);
        }
    }
}

JobService::JobId JobService::add(JobKind kind, std::shared_ptr<std::atomic<bool>> cancelled,
                                  QFutureWatcherBase* watcher) {
    const bool wasBusy = isBusy();
    const JobId id = next_++;
    running_[id] = Running{kind, std::move(cancelled), watcher, {}, {}};
    if (!wasBusy && isBusy()) {
        emit busyChanged(true);
    }
    return id;
}

bool JobService::isBusy() const {
    for (const auto& [id, job] : running_) {
        if (!isQuiet(job.kind)) {
            return true;
        }
    }
    return false;
}

bool JobService::isBusy(JobKind kind) const {
    for (const auto& [id, job] : running_) {
        if (job.kind == kind) {
            return true;
        }
    }
    return false;
}

void JobService::cancel(JobId id) {
    const auto found = running_.find(id);
    if (found == running_.end()) {
        return;
    }
    const bool wasBusy = isBusy();
    found->second.cancelled->store(true);
    found->second.watcher->disconnect(this);
    found->second.watcher->deleteLater();
    running_.erase(found);
    if (wasBusy && !isBusy()) {
        emit busyChanged(false);
    }
}

void JobService::cancelAll() {
    while (!running_.empty()) {
        cancel(running_.begin()->first);
    }
}

QThreadPool* JobService::poolFor(JobKind kind) const {
    return kind == JobKind::ListPorts ? portsPool_.data() : pool_.data();
}

void JobService::waitForWorkers() {
    for (QThreadPool* pool : {pool_.data(), portsPool_.data()}) {
        if (pool != nullptr) {
            pool->waitForDone();
        }
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void JobService::finishNow(JobId id) {
    const auto found = running_.find(id);
    if (found == running_.end()) {
        return;
    }
    if (!waitAtClose(found->second)) {
        return; // left to the process's end, untold: the window is going
    }
    const std::function<void()> finish = found->second.finish;
    finish();
}

bool JobService::waitAtClose(const Running& job) {
    QElapsedTimer waited;
    waited.start();
    while (!gaveUpWaiting_ && !job.workDone() &&
           waited.elapsed() < thread::kExitWaitLimit.count()) {
        QThread::msleep(10);
    }
    gaveUpWaiting_ = gaveUpWaiting_ || !job.workDone();
    return job.workDone();
}

void JobService::end(JobId id, const std::function<void()>& tell) {
    const auto found = running_.find(id);
    if (found == running_.end()) {
        return; // told already, or cancelled
    }
    QFutureWatcherBase* const watcher = found->second.watcher;
    watcher->disconnect(this);
    // Told before it leaves the running jobs: what `tell` starts keeps the service busy, so
    // busy is never seen to drop between one job and the next.
    try {
        tell();
    } catch (...) {
        // The controllers report their own failures; the service goes on.
    }
    const bool wasBusy = isBusy();
    running_.erase(id);
    watcher->deleteLater();
    if (wasBusy && !isBusy()) {
        emit busyChanged(false);
    }
}

void JobService::writeLines(const std::string& text, std::exception_ptr& failure) {
    if (text.empty()) {
        return;
    }
    try {
        diag_ << text;
        diag_.flush();
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
}

} // namespace zelk::app
