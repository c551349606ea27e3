// The export of the window: the bank is built and saved on a worker thread, so that the window
// keeps drawing and taking drops while a long list is encoded. The worker gets a copy of all it
// needs (the sources, the options, the output path) and hands back a value; the window hears
// of the end on its own thread, once.
#pragma once

#include "encoder/bank_build.hpp"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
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
};

/// What the worker hands back: its diagnostic lines and, when it failed, why.
struct ExportResult {
    std::string diagText;
    std::exception_ptr failure;
    /// The slots whose bank the export has replaced (see replaced_bank.hpp).
    std::vector<int> rewrittenSlots;
};

class ExportController : public QObject {
    Q_OBJECT

  public:
    /// How the end of an export is told to the window, on the window's thread.
    struct Report {
        std::function<void(const ExportJob&, const ExportResult&)> succeeded;
        std::function<void(const ExportJob&, std::exception_ptr)> failed;
    };

    ExportController(std::ostream& diag, Report report, QObject* parent);
    /// Waits for a running export; its end is no longer reported then.
    ~ExportController() override;
    ExportController(const ExportController&) = delete;
    ExportController& operator=(const ExportController&) = delete;

    /// Starts writing `job` on a worker. Only one export runs at a time: the caller asks
    /// isRunning() first.
    void start(ExportJob job);
    /// From start() until its end has been reported.
    bool isRunning() const { return running_; }
    /// Waits for a running export and reports its end now, rather than when the event loop
    /// gets to it.
    void finishNow();

    /// How the worker reads the sounds; tests hold a worker with it.
    void setLoader(SoundLoader loader) { loader_ = std::move(loader); }

  private:
    void reportEnd();

    std::ostream& diag_;
    Report report_;
    /// A thread of its own: Qt paints with the global pool's threads and waits for them, so a
    /// long export there could hold the window's drawing.
    QThreadPool pool_;
    SoundLoader loader_;
    std::shared_ptr<const ExportJob> job_;
    QFuture<ExportResult> future_;
    QFutureWatcher<ExportResult> watcher_;
    bool running_ = false;
};

} // namespace zelk::app
