#pragma once

// The recording window: an input, a level meter with peak hold and a clip light, the time
// recorded and the time still free, and 録音開始 / 停止. Space starts and stops while it has the
// focus, Escape cancels. A finished take is announced with takeRecorded(); a cancelled one is
// deleted.

#include "record/take_recorder.hpp"

#include <QDialog>
#include <QMediaDevices>
#include <QTimer>
#include <filesystem>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zelk::app {

class RecordDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RecordDialog(QWidget* parent = nullptr);

    /// Where the next take goes, and how many seconds the list can still take.
    void prepare(const std::filesystem::path& folder, double freeSeconds);
    bool recording() const { return recorder_.recording(); }

    void startRecording();
    void stopRecording();

  signals:
    void takeRecorded(const QString& path);
    void recordingChanged(bool recording);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    /// Space belongs to the panel while it has the focus: the main window's Space (play) must
    /// not take it first.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    /// A change of language writes every text again.
    void changeEvent(QEvent* event) override;

  private:
    void fillDevices();
    /// Fills the list again when the inputs listed differ from the ones shown.
    void followDevices();
    void showLevel(float peak);
    void showTime();
    void takeEnded(const QString& path);
    void retranslate();

    record::TakeRecorder recorder_;
    QMediaDevices devices_;
    /// Qt 6.4's PulseAudio inputs never signal a change of their list: it is looked at.
    QTimer inputsCheck_;
    std::filesystem::path folder_;
    double freeSeconds_ = 0;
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
