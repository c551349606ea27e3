// Reading what is dropped or opened, on a worker: the window keeps drawing, scrolling and
// playing while files are decoded, and the drag source is answered at once. Drops are taken
// one after the other in the order they came, each decided against the list as the one before
// left it. A request remembers the list's revision it was decided against; should the list
// have changed meanwhile (a missing sound found again), it is decided again against the list as
// it is now, its sounds already decoded, so the result is exactly what deciding it in place
// would give.
#pragma once

#include "core/pipeline/sound_pipeline.hpp"
#include "intake/file_intake.hpp"
#include "jobs/job_service.hpp"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QTimer;

namespace zelk::app {

/// What a worker hands back: the decision, its diagnostic lines, and the failure, if any.
struct IntakeResult {
    IntakeOutcome outcome;
    std::string diagText;
    std::exception_ptr failure;
};

class IntakeController : public QObject {
    Q_OBJECT

  public:
    /// Told on the window's thread when one request has been read. `failure` is set when the
    /// reading itself failed (the outcome is empty then).
    using Done = std::function<void(const IntakeOutcome& outcome, std::exception_ptr failure)>;

    /// `table` gives the list as it is when a request starts, `revision` its revision (see
    /// Document::revision); `diag` gets the workers' lines on the window's thread, before
    /// `done` runs.
    IntakeController(JobService& jobs, std::shared_ptr<SoundPipeline> pipeline,
                     std::function<SlotTable()> table, std::function<std::uint64_t()> revision,
                     std::ostream& diag, QObject* parent);
    /// Abandons what is being read; nothing more is reported.
    ~IntakeController() override;
    IntakeController(const IntakeController&) = delete;
    IntakeController& operator=(const IntakeController&) = delete;

    /// Reads `paths` after every request made before; `done` is told the outcome.
    void offer(std::vector<std::string> paths, Done done);
    /// From the first offer until the last request's `done` has run.
    bool isBusy() const { return running_ != nullptr || !waiting_.empty(); }
    /// Forgets the requests waiting and the running one, whose worker stops after its current
    /// file; none of them is reported, and the list no longer waits. For a window that is
    /// closing: it waits for no file.
    void abandon();

  signals:
    /// Busy or idle again: the window's commands that change the list follow it.
    void busyChanged(bool busy);
    /// Files of the running request read so far, of `total`.
    void progressed(int done, int total);

  private:
    struct Request {
        std::vector<std::string> paths;
        Done done;
        /// The list's revision the running request is decided against.
        std::uint64_t revision = 0;
    };
    void startNext();
    void finishRunning(const IntakeResult& result, const std::exception_ptr& jobFailure);
    /// abandon() without a word: no signal.
    void forgetAll();

    QPointer<JobService> jobs_;
    std::function<SlotTable()> table_;
    std::function<std::uint64_t()> revision_;
    std::ostream& diag_;
    /// Through the window's sound cache, from the intake's own opening of each file.
    IntakeLoader loader_;
    /// Requests are read strictly one after the other, one job at a time.
    JobService::JobId job_ = 0;
    std::deque<Request> waiting_;
    std::unique_ptr<Request> running_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<int>> filesDone_;
    QTimer* progressTimer_ = nullptr;
};

} // namespace zelk::app
