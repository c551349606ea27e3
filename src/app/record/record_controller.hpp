// The window's recording: one recording window, which asks at every 録音開始 (and whenever the
// list or the project changes) what the list has for a take: its free time and slots, less
// those of takes still on their way into it, the slot chosen in the list, and the take folder
// (the project's 録音 folder, or the music folder's for an untitled list). Takes left by a window
// that died mid-recording are made exact there on a worker. What a take becomes in the list is
// the window's to decide; it tells takeSettled() what came of it.
#pragma once

#include "document/document.hpp"
#include "jobs/job_service.hpp"
#include "record/record_dialog.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QWidget;

namespace zelk::app {

class RecordController : public QObject {
    Q_OBJECT

  public:
    /// The recording window will be a window of `owner`; `chosenSlot` tells the slot chosen in
    /// the list (or -1) when a take is about to begin.
    RecordController(QWidget* owner, const Document& document, JobService& jobs,
                     std::function<int()> chosenSlot, QObject* parent);

    /// The main window's keys that work in the recording window too (saving, undoing…).
    void setWindowKeys(const QList<QAction*>& keys) { windowKeys_ = keys; }
    /// Shows the recording window, made ready for a new take unless one is being recorded.
    void open();
    bool isRecording() const;
    /// For the window's close: with a take being recorded, the recording window asks whether
    /// to keep it or go on; true when nothing is being recorded any more.
    bool confirmClose();
    /// Where takes may go for the document as it is, the folder to make first.
    std::vector<std::filesystem::path> takeFolders() const;
    /// What the list has for a take now.
    TakePlan plan() const;
    /// Makes exact, on a worker, the takes a window that died mid-recording left there.
    void repairTakes();
    /// The take announced by takeRecorded() has been offered to the list: it is counted by the
    /// list now (`taken`), or it was left out for `why`, which the recording window says with
    /// its file's place.
    void takeSettled(const QString& path, bool taken, const QString& why = {});

  signals:
    /// A take has ended as the file at `path`; `onto` is the slot chosen when it began, or -1.
    void takeRecorded(const QString& path, int onto);
    void recordingChanged();

  private:
    void replan();

    QWidget* owner_;
    const Document& document_;
    JobService& jobs_;
    std::function<int()> chosenSlot_;
    QPointer<RecordDialog> dialog_;
    /// Takes recorded but not yet counted by the list, with the frames each will count.
    std::map<QString, std::int64_t> pending_;
    QList<QAction*> windowKeys_;
};

} // namespace zelk::app
