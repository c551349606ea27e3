// The export of the window: the bank is built and saved on a worker thread, so that the window
// keeps drawing and taking drops while a long list is encoded. The worker gets a copy of all it
// needs (the sources, the options, the output path) and hands back a value; the window hears
// of the end on its own thread, once.
#pragma once

#include "encoder/bank_build.hpp"
#include "jobs/job_service.hpp"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zelk::app {

/// What one export writes, taken when it starts: later changes to the list do not reach it.
struct ExportJob {
    /// The output as the save dialog answered it, for the status tooltip and the folder.
    QString outputText;
    /// The same as a file system path.
    std::string output;
    /// The paths of the list, as the diagnostic lines name them.
    std::vector<std::string> paths;
    std::vector<SoundSource> sources;
    BankOptions options;
    /// The bank files the list's history has held sounds of (Document::banksOfHistory).
    std::vector<std::string> banksOfHistory;
};

/// What the worker hands back besides its diagnostic lines (written by the job service).
struct ExportResult {
    /// The slots whose bank the export has replaced (see replaced_bank.hpp).
    std::vector<int> rewrittenSlots;
    /// The output was one of the history's banks: the sounds an undo or redo would bring back
    /// from it are no longer in any file.
    bool replacedHistoryBank = false;
};

class ExportController : public QObject {
    Q_OBJECT

  public:
    /// How the end of an export is told to the window, on the window's thread.
    struct Report {
        std::function<void(const ExportJob&, const ExportResult&)> succeeded;
        std::function<void(const ExportJob&, std::exception_ptr)> failed;
    };

    /// The bank is built as a job of `jobs`.
    ExportController(JobService& jobs, Report report, QObject* parent);
    ExportController(const ExportController&) = delete;
    ExportController& operator=(const ExportController&) = delete;

    /// Starts writing `job` on a worker. Only one export runs at a time: the caller asks
    /// isRunning() first.
    void start(ExportJob job);
    /// From start() until its end has been reported.
    bool isRunning() const { return running_; }
    /// Waits for a running export and reports its end now, rather than when the event loop
    /// gets to it: a window never goes while its file is half written.
    void finishNow();

    /// How the worker reads the sounds; tests hold a worker with it.
    void setLoader(SoundLoader loader) { loader_ = std::move(loader); }

  private:
    JobService& jobs_;
    Report report_;
    SoundLoader loader_;
    JobService::JobId id_ = 0;
    bool running_ = false;
};

} // namespace zelk::app
