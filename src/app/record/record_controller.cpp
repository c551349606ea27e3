/*
 * Keeps one recording window and tells it what the list can still hold. The window asks plan()
 * when it needs to know. A finished take comes back as a signal, waits in pending_ with its
 * frames, and leaves through takeSettled(). Until then plan() counts it beside the list, so the
 * next take is not offered the same room.
 */
#include "record/record_controller.hpp"

#include "limits.hpp"
#include "list/slot_table_model.hpp"
#include "path_text.hpp"
#include "record/record_texts.hpp"
#include "record/take_header.hpp"
#include "record/take_place.hpp"
#include "window_style.hpp"

#include <QStandardPaths>
#include <optional>

namespace zelk::app {

RecordController::RecordController(QWidget* owner, const Document& document, JobService& jobs,
                                   std::function<int()> chosenSlot, QObject* parent)
    : QObject(parent), owner_(owner), document_(document), jobs_(jobs),
      chosenSlot_(std::move(chosenSlot)) {
    // What the list has for a take follows every change of the list and of the project.
    connect(document_.model(), &SlotTableModel::slotsChanged, this, [this] { replan(); });
    connect(&document_, &Document::replaced, this, [this] { replan(); });
    connect(&document_, &Document::identityChanged, this, [this] { replan(); });
}

std::vector<std::filesystem::path> RecordController::takeFolders() const {
    const std::string& project = document_.projectPath();
    const auto music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return record::takeFolders(project.empty() ? std::nullopt
                                               : std::optional<std::filesystem::path>(project),
                               std::filesystem::path(pathOf(music)),
                               std::filesystem::path(pathOf(texts::takeFolderName())));
}

TakePlan RecordController::plan() const {
    TakePlan plan;
    plan.folders = takeFolders();
    const SlotTable& table = document_.table();
    std::int64_t pendingFrames = 0;
    for (const auto& [path, frames] : pending_)
        pendingFrames += frames;
    // A take that has ended but is not settled counts as if it were in the list: with a limit of
    // 1,200,000 frames, 1,100,000 in the list and 60,000 pending, 40,000 are free.
    plan.freeFrames = FRAME_NUM_MAX - table.file_total_size() - pendingFrames;
    plan.onto = chosenSlot_ ? chosenSlot_() : -1;
    // Tested before the time, because freeFrames alone does not show that the slots have run out.
    if (table.file_total_number() + static_cast<int>(pending_.size()) >= FILE_NUM_MAX)
        plan.refusal = texts::kRecordNoSlot;
    else if (plan.freeFrames <= 0)
        plan.refusal = texts::kRecordNoTime;
    return plan;
}

void RecordController::replan() {
    if (dialog_ != nullptr)
        dialog_->replan();
}

// The folders are worked out here, before the job starts, so the worker does not read the
// document.
void RecordController::repairTakes() {
    // A take left by a window that died mid-recording plays up to shortly before; its header
    // is made exact on a worker, never on the window's thread.
    jobs_.start<int>(
        JobKind::RepairTakes,
        [folders = takeFolders()](JobContext&) {
            int repaired = 0;
            for (const std::filesystem::path& folder : folders)
                repaired += static_cast<int>(record::repairTakesIn(folder).size());
            return repaired;
        },
        [](const JobOutcome<int>&) {});
}

// The path leaves pending_ before the new plan is made, or a take the list has accepted would be
// counted twice. The message comes last, so that a refusal shown by replan() does not replace it.
void RecordController::takeSettled(const QString& path, bool taken, const QString& why) {
    pending_.erase(path);
    replan();
    if (!taken && dialog_ != nullptr)
        dialog_->tellTakeLeftOut(path, why);
}

void RecordController::open() {
    // Built at the first opening and kept, so setWindowKeys() has to come before that for the keys
    // to work there.
    if (dialog_ == nullptr) {
        dialog_ = new RecordDialog(owner_);
        dialog_->addActions(windowKeys_);
        style::styleDialog(dialog_);
        connect(dialog_, &RecordDialog::recordingChanged, this,
                [this] { emit recordingChanged(); });
        connect(dialog_, &RecordDialog::takeRecorded, this,
                [this](const QString& path, int onto, std::int64_t listFrames) {
                    // Noted before the signal goes out: a receiver may call takeSettled() at once,
                    // and an entry made after that would stay pending.
                    pending_[path] = listFrames;
                    emit takeRecorded(path, onto);
                });
        dialog_->setPlanner([this] { return plan(); });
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
