#pragma once

// The recording window: an input, a level meter with peak hold and a clip light (running while
// the window shows, so that levels are set before a take), the time recorded and the time still
// free, and 録音開始 / 停止. Space starts and stops while it has the focus, Escape cancels. What a
// take may use (the free time, its folder, the slot it goes onto) is asked of the planner at
// every 録音開始 and whenever the list changes; a finished take is announced with takeRecorded(),
// a cancelled one is deleted.

#include "record/take_recorder.hpp"

#include <QDialog>
#include <QMediaDevices>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zelk::app {

/// What the list has for a take now.
struct TakePlan {
    /// Where the take goes: the folder to make, then existing folders it may go to instead
    /// (see record::takeFolders()).
    std::vector<std::filesystem::path> folders;
    /// The list's free time, in its own frames (24 kHz).
    std::int64_t freeFrames = FRAME_NUM_MAX;
    /// The slot the take goes in front of, or -1: after the last sound.
    int onto = -1;
    /// Why no take can begin now (one of the window's texts), or null.
    const char* refusal = nullptr;
};

class RecordDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RecordDialog(QWidget* parent = nullptr);

    /// Asked what the list has for a take: at every 録音開始 and at replan().
    void setPlanner(std::function<TakePlan()> planner);
    /// The list or the project changed: the free time, the folder and whether a take can begin
    /// are read again; a running take ends when the list has no more time for it.
    void replan();
    /// A take that ended did not enter the list: the window says so and where its file is.
    void tellTakeLeftOut(const QString& path, const QString& why);
    bool recording() const { return recorder_.recording(); }

    void startRecording();
    void stopRecording();

  signals:
    /// `onto` is the slot planned when the take began; `listFrames` what it counts in the list.
    void takeRecorded(const QString& path, int onto, std::int64_t listFrames);
    void recordingChanged(bool recording);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    /// Space belongs to the panel while it has the focus: the main window's Space (play) must
    /// not take it first.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;
    /// A change of language writes every text again.
    void changeEvent(QEvent* event) override;

  private:
    void fillDevices();
    /// Fills the list again when the inputs listed differ from the ones shown.
    void followDevices();
    QAudioDevice chosenDevice() const;
    /// The meter follows the chosen input while the window shows.
    void listenToChosen();
    void showLevel(float peak);
    void showTime();
    /// 録音開始 is enabled when a take can begin; the reason it cannot is the message.
    void showState();
    /// The window's one message: the newest replaces what was said before.
    void say(const QString& text);
    void takeEnded(const QString& path);
    void loadChoices();
    void keepChoices() const;
    void retranslate();

    record::TakeRecorder recorder_;
    QMediaDevices devices_;
    /// Qt 6.4's PulseAudio inputs never signal a change of their list: it is looked at.
    QTimer inputsCheck_;
    std::function<TakePlan()> planner_;
    TakePlan plan_;
    /// The slot planned for the take being recorded.
    int takeOnto_ = -1;
    /// The length of the last take in this opening of the window.
    double lastTakeSeconds_ = 0;
    /// Why no take can begin (no input, no slot, no time), as last decided; whether the
    /// message shows it.
    const char* reason_ = nullptr;
    bool showingReason_ = false;
    float peakHeld_ = 0;
    int peakHoldBlocks_ = 0;
    QComboBox* device_ = nullptr;
    QProgressBar* meter_ = nullptr;
    QLabel* peakLabel_ = nullptr;
    QLabel* clipLight_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* message_ = nullptr;
    QCheckBox* useThreshold_ = nullptr;
    QDoubleSpinBox* threshold_ = nullptr;
    QCheckBox* useSilenceStop_ = nullptr;
    QDoubleSpinBox* silenceSeconds_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
};

} // namespace zelk::app
