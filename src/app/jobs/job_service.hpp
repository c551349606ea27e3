// The window's background work, all of it: reading dropped and opened files, reading a project,
// looking for missing sounds again, finding silence, building a bank to export or to send. Each
// job is a
// plain function of values run on one pool of worker threads; its diagnostic lines and its
// failure come back with its value on the window's thread, written and handed over here once,
// so no controller writes that handling again. The service knows whether any job runs (the
// window's one busy state) and can cancel every job: a cancelled job's result goes nowhere, and
// a window that closes waits for none of them.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace zelk::app {

/// What the window's workers do, for the busy state and for tests.
enum class JobKind {
    ReadPaths,
    ReadProject,
    RecheckMissing,
    FindSilence,
    /// The chosen sounds measured for 音量を揃える.
    MeasureLoudness,
    BuildBank,
    /// A slot's sound made ready for listening and its figures, and the list's clip count:
    /// work the window does on its own after every change, which the busy state leaves out.
    MakePreview,
    CountClips,
    /// Takes left by a window that died mid-recording, their headers made exact.
    RepairTakes,
    /// The send dialog's work, which it shows in its own status line: a bank made in memory to
    /// send, and the MIDI ports listed (which may wait seconds on a MIDI system that does not
    /// answer).
    MakeSendBank,
    ListPorts,
};

/// What a job's work is given: a stream of its own for diagnostic lines (the window's stream is
/// only ever written on the window's thread) and whether the job has been cancelled, for work
/// long enough to stop part-way.
class JobContext {
  public:
    std::ostream& diag() { return diag_; }
    bool isCancelled() const { return cancelled_->load(); }

  private:
    friend class JobService;
    std::ostringstream diag_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

/// A job's end: its value, or the failure that ended it (the value is then default).
template <class T> struct JobOutcome {
    T value{};
    std::exception_ptr failure;
};

class JobService : public QObject {
    Q_OBJECT

  public:
    using JobId = std::uint64_t;

    /// Diagnostic lines of every job are written to `diag`, before the job's end is told.
    JobService(std::ostream& diag, QObject* parent);
    /// Cancels every job and waits for none but a bank being written, and for that a bounded
    /// time.
    ~JobService() override;
    JobService(const JobService&) = delete;
    JobService& operator=(const JobService&) = delete;

    /// Runs `work` on a worker; `done` is told its outcome on the window's thread, unless the
    /// job has been cancelled by then. A failure to write the job's diagnostic lines is its
    /// failure too.
    template <class T>
    JobId start(JobKind kind, std::function<T(JobContext&)> work,
                std::function<void(const JobOutcome<T>&)> done);

    /// The job's end is no longer told, and its work may see isCancelled().
    void cancel(JobId id);
    void cancelAll();
    /// Waits for the job, then tells its end now rather than when the event loop gets to it.
    /// Meant for a window that closes: the wait has the process's exit limit, and a job still
    /// running after it is left untold.
    void finishNow(JobId id);

    /// Later jobs run on threads started from now on. A test seam, kept because nothing else
    /// does it as plainly: a thread sees the mount namespace of the thread that started it, so a
    /// test that mounts a scratch file system must not meet a worker started before the mount.
    void renewWorkers();

    /// Waits until no worker runs (cancelled ones included) and tells the ends that are due. A
    /// test seam: a test that drops a job's answer must see its worker gone before it checks.
    void waitForWorkers();

    /// Some job the user waits for runs (listening's own work and the send dialog's left out).
    bool isBusy() const;
    bool isBusy(JobKind kind) const;

  signals:
    /// Some job runs, or none any more: the window's busy cursor follows it.
    void busyChanged(bool busy);

  private:
    struct Running {
        JobKind kind;
        std::shared_ptr<std::atomic<bool>> cancelled;
        QFutureWatcherBase* watcher = nullptr;
        std::function<void()> finish;
        /// Whether the worker has returned, asked of the future itself (the watcher learns it
        /// only through the event loop).
        std::function<bool()> workDone;
    };
    JobId add(JobKind kind, std::shared_ptr<std::atomic<bool>> cancelled,
              QFutureWatcherBase* watcher);
    /// Ends job `id`: told through `tell` unless cancelled; returns whether it was still there.
    void end(JobId id, const std::function<void()>& tell);
    /// Waits for the job as the window closes, at most the process's exit limit, and not
    /// at all once a wait has run out (the same mount is stuck); true when the job has ended.
    bool waitAtClose(const Running& job);
    /// Writes a job's lines to the window's stream; false (with `failure` set) when that failed.
    void writeLines(const std::string& text, std::exception_ptr& failure);

    std::ostream& diag_;
    /// The pool a job of `kind` runs on.
    QThreadPool* poolFor(JobKind kind) const;

    /// Heap-held: when the window goes while jobs still run, a pool is handed to the process's
    /// end, which waits for them a bounded time (see owned_threads.hpp).
    QPointer<QThreadPool> pool_;
    /// Listing the MIDI ports may hang for as long as a MIDI system does not answer; a few such
    /// listings, cancelled but still stuck, must never take the threads the list's work needs.
    QPointer<QThreadPool> portsPool_;
    std::map<JobId, Running> running_;
    bool gaveUpWaiting_ = false;
    JobId next_ = 1;
};

template <class T>
JobService::JobId JobService::start(JobKind kind, std::function<T(JobContext&)> work,
                                    std::function<void(const JobOutcome<T>&)> done) {
    struct Carried {
        JobOutcome<T> outcome;
        std::string lines;
    };
    auto context = std::make_shared<JobContext>();
    auto* watcher = new QFutureWatcher<Carried>(this);
    const JobId id = add(kind, context->cancelled_, watcher);
    running_[id].workDone = [watcher] { return watcher->future().isFinished(); };
    running_[id].finish = [this, id, watcher, done = std::move(done)] {
        end(id, [&] {
            Carried carried = watcher->result();
            writeLines(carried.lines, carried.outcome.failure);
            if (carried.outcome.failure) {
                carried.outcome.value = T{};
            }
            done(carried.outcome);
        });
    };
    connect(watcher, &QFutureWatcherBase::finished, this, [this, id] {
        if (const auto found = running_.find(id); found != running_.end()) {
            const std::function<void()> finish = found->second.finish;
            finish();
        }
    });
    watcher->setFuture(QtConcurrent::run(poolFor(kind), [context, work = std::move(work)] {
        Carried carried;
        try {
            carried.outcome.value = work(*context);
        } catch (...) {
            carried.outcome.failure = std::current_exception();
        }
        carried.lines = context->diag_.str();
        return carried;
    }));
    return id;
}

} // namespace zelk::app
