#include "record/record_controller.hpp"

#include "limits.hpp"
#include "path_text.hpp"
#include "record/record_dialog.hpp"
#include "record/take_header.hpp"
#include "record/take_place.hpp"
#include "window_style.hpp"

#include <QStandardPaths>
#include <algorithm>
#include <optional>

namespace zelk::app {

RecordController::RecordController(QWidget* owner, const Document& document, JobService& jobs,
                                   std::function<int()> chosenSlot, QObject* parent)
    : QObject(parent), owner_(owner), document_(document), jobs_(jobs),
      chosenSlot_(std::move(chosenSlot)) {}

std::filesystem::path RecordController::takeFolder() const {
    const std::string& project = document_.projectPath();
    const auto music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return record::takeFolder(project.empty() ? std::nullopt
                                              : std::optional<std::filesystem::path>(project),
                              std::filesystem::path(pathOf(music)));
}

void RecordController::repairTakes() {
    // A take left by a window that died mid-recording plays up to shortly before; its header
    // is made exact on a worker, never on the window's thread.
    jobs_.start<int>(
        JobKind::RepairTakes,
        [folder = takeFolder()](JobContext&) {
            return static_cast<int>(record::repairTakesIn(folder).size());
        },
        [](const JobOutcome<int>&) {});
}

void RecordController::open() {
    if (dialog_ == nullptr) {
        dialog_ = new RecordDialog(owner_);
        dialog_->addActions(windowKeys_);
        style::styleDialog(dialog_);
        connect(dialog_, &RecordDialog::recordingChanged, this,
                [this] { emit recordingChanged(); });
        connect(dialog_, &RecordDialog::takeRecorded, this,
                [this](const QString& path) { emit takeRecorded(path, onto_); });
    }
    if (!dialog_->recording()) {
        onto_ = chosenSlot_ ? chosenSlot_() : -1;
        const std::int64_t freeFrames = FRAME_NUM_MAX - document_.table().file_total_size();
        dialog_->prepare(takeFolder(),
                         static_cast<double>(std::max<std::int64_t>(freeFrames, 0)) / SAMPLE_RATE);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

bool RecordController::isRecording() const {
    return dialog_ != nullptr && dialog_->recording();
}

bool RecordController::confirmClose() {
    return !isRecording() || dialog_->close();
}

} // namespace zelk::app
