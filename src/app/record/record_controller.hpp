// The window's recording: one recording window, opened onto the slot chosen when a take
// begins, with the free part of the 50 s; its takes go to the project's 録音 folder (or the
// music folder's, for an untitled list), and takes left by a window that died mid-recording
// are made exact there on a worker. What a take becomes in the list is the window's to decide.
#pragma once

#include "document/document.hpp"
#include "jobs/job_service.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>

class QAction;
class QWidget;

namespace zelk::app {

class RecordDialog;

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
    /// Where takes go for the document as it is.
    std::filesystem::path takeFolder() const;
    /// Makes exact, on a worker, the takes a window that died mid-recording left there.
    void repairTakes();

  signals:
    /// A take has ended as the file at `path`; `onto` is the slot chosen when it began, or -1.
    void takeRecorded(const QString& path, int onto);
    void recordingChanged();

  private:
    QWidget* owner_;
    const Document& document_;
    JobService& jobs_;
    std::function<int()> chosenSlot_;
    QPointer<RecordDialog> dialog_;
    QList<QAction*> windowKeys_;
    int onto_ = -1;
};

} // namespace zelk::app
