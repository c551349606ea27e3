#include "record/record_dialog.hpp"

#include "record/record_texts.hpp"
#include "record/take_header.hpp"
#include "record/take_place.hpp"
#include "user_settings.hpp"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>
#include <ctime>

namespace zelk::app {
namespace {

constexpr const char* kDeviceKey = "record/device";
// The meter's floor; below it the bar is empty.
constexpr double kMeterFloorDb = -60.0;
// Blocks a peak is held before the held mark follows the level down again.
constexpr int kPeakHoldBlocks = 30;
// How often the inputs are looked at while the window shows: an input plugged in or pulled out
// is seen within a second.
constexpr int kInputsCheckMs = 1000;

double dbOf(float peak) {
    return peak > 0 ? 20.0 * std::log10(peak) : -200.0;
}

} // namespace

RecordDialog::RecordDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("recordDialog");
    setWindowTitle(texts::translated(texts::kRecordTitle));
    auto* grid = new QGridLayout(this);
    int row = 0;
    device_ = new QComboBox(this);
    device_->setObjectName("recordDevice");
    grid->addWidget(new QLabel(texts::translated(texts::kRecordDevice), this), row, 0);
    grid->addWidget(device_, row++, 1, 1, 2);

    meter_ = new QProgressBar(this);
    meter_->setObjectName("recordMeter");
    meter_->setRange(int(kMeterFloorDb), 0);
    meter_->setValue(int(kMeterFloorDb));
    meter_->setTextVisible(false);
    peakLabel_ = new QLabel(this);
    peakLabel_->setObjectName("recordPeak");
    clipLight_ = new QLabel(texts::translated(texts::kRecordClip), this);
    clipLight_->setObjectName("recordClip");
    clipLight_->setEnabled(false);
    grid->addWidget(meter_, row, 0, 1, 2);
    auto* marks = new QHBoxLayout;
    marks->addWidget(peakLabel_);
    marks->addWidget(clipLight_);
    grid->addLayout(marks, row++, 2);

    time_ = new QLabel(this);
    time_->setObjectName("recordTime");
    grid->addWidget(time_, row++, 0, 1, 3);

    useThreshold_ = new QCheckBox(texts::translated(texts::kRecordThreshold), this);
    useThreshold_->setObjectName("recordUseThreshold");
    threshold_ = new QDoubleSpinBox(this);
    threshold_->setObjectName("recordThreshold");
    threshold_->setRange(-90.0, 0.0);
    threshold_->setValue(-40.0);
    grid->addWidget(useThreshold_, row, 0);
    grid->addWidget(threshold_, row++, 1);

    useSilenceStop_ = new QCheckBox(texts::translated(texts::kRecordSilenceStop), this);
    useSilenceStop_->setObjectName("recordUseSilenceStop");
    silenceSeconds_ = new QDoubleSpinBox(this);
    silenceSeconds_->setObjectName("recordSilenceSeconds");
    silenceSeconds_->setRange(0.1, 10.0);
    silenceSeconds_->setValue(1.0);
    grid->addWidget(useSilenceStop_, row, 0);
    grid->addWidget(silenceSeconds_, row++, 1);

    message_ = new QLabel(this);
    message_->setObjectName("recordMessage");
    message_->setWordWrap(true);
    grid->addWidget(message_, row++, 0, 1, 3);

    start_ = new QPushButton(texts::translated(texts::kRecordStart), this);
    start_->setObjectName("recordStart");
    stop_ = new QPushButton(texts::translated(texts::kRecordStop), this);
    stop_->setObjectName("recordStop");
    stop_->setEnabled(false);
    // Space is this window's own key: a button must not take it for a click.
    start_->setFocusPolicy(Qt::NoFocus);
    stop_->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    grid->addLayout(buttons, row++, 0, 1, 3);

    connect(start_, &QPushButton::clicked, this, &RecordDialog::startRecording);
    connect(stop_, &QPushButton::clicked, this, &RecordDialog::stopRecording);
    connect(device_, &QComboBox::activated, this,
            [this] { userSettings().setValue(kDeviceKey, device_->currentData().toByteArray()); });
    connect(&recorder_, &record::TakeRecorder::levelMeasured, this, &RecordDialog::showLevel);
    connect(&recorder_, &record::TakeRecorder::failed, message_, &QLabel::setText);
    connect(&recorder_, &record::TakeRecorder::finished, this,
            [this](const QString& path) { takeEnded(path); });
    // Queued: a take whose input went is ended first, by the recorder, before the list is read.
    connect(&devices_, &QMediaDevices::audioInputsChanged, this, &RecordDialog::followDevices,
            Qt::QueuedConnection);
    inputsCheck_.setInterval(kInputsCheckMs);
    connect(&inputsCheck_, &QTimer::timeout, this, &RecordDialog::followDevices);
    inputsCheck_.start();
    fillDevices();
}

void RecordDialog::followDevices() {
    if (recording() || !isVisible())
        return;
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    bool same = inputs.size() == device_->count();
    for (int i = 0; same && i < inputs.size(); ++i)
        same = inputs[i].id() == device_->itemData(i).toByteArray();
    if (!same)
        fillDevices();
}

void RecordDialog::fillDevices() {
    device_->clear();
    const QByteArray chosen = userSettings().value(kDeviceKey).toByteArray();
    const QAudioDevice preferred = QMediaDevices::defaultAudioInput();
    int chosenIndex = -1;
    for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
        device_->addItem(input.description(), input.id());
        if (input.id() == chosen || (chosenIndex < 0 && input.id() == preferred.id()))
            chosenIndex = device_->count() - 1;
    }
    if (device_->count() == 0) {
        // Below what a take that just ended said, which must stay readable.
        const QString noDevice = texts::translated(texts::kRecordNoDevice);
        const QString said = message_->text();
        message_->setText(said.isEmpty() || said.contains(noDevice)
                              ? noDevice
                              : said + QLatin1Char('\n') + noDevice);
        start_->setEnabled(false);
        return;
    }
    device_->setCurrentIndex(std::max(chosenIndex, 0));
    start_->setEnabled(true);
    if (message_->text() == texts::translated(texts::kRecordNoDevice))
        message_->clear();
}

void RecordDialog::prepare(const std::filesystem::path& folder, double freeSeconds) {
    folder_ = folder;
    freeSeconds_ = freeSeconds;
    // A take whose window died is made whole before anything is added beside it, on the
    // writing thread: a slow folder must not hold up the window.
    recorder_.repairTakesIn(folder);
    if (!recording())
        fillDevices();
    showTime();
}

void RecordDialog::startRecording() {
    if (recording() || !start_->isEnabled())
        return;
    QAudioDevice device;
    for (const QAudioDevice& input : QMediaDevices::audioInputs())
        if (input.id() == device_->currentData().toByteArray())
            device = input;
    record::TakeRequest request;
    request.device = device;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    request.file = record::takeName(folder_, local);
    request.freeSeconds = freeSeconds_;
    if (useThreshold_->isChecked())
        request.startThresholdDb = threshold_->value();
    if (useSilenceStop_->isChecked())
        request.silenceStopSeconds = silenceSeconds_->value();
    request.silenceThresholdDb = threshold_->value();
    QString error;
    if (!recorder_.start(request, error)) {
        message_->setText(error);
        return;
    }
    message_->setText(useThreshold_->isChecked() ? texts::translated(texts::kRecordWaiting)
                                                 : QString());
    start_->setEnabled(false);
    stop_->setEnabled(true);
    device_->setEnabled(false);
    emit recordingChanged(true);
}

void RecordDialog::stopRecording() {
    recorder_.stop();
}

void RecordDialog::showLevel(float peak) {
    const double db = dbOf(peak);
    meter_->setValue(int(std::clamp(db, kMeterFloorDb, 0.0)));
    if (peak >= peakHeld_ || --peakHoldBlocks_ <= 0) {
        peakHeld_ = peak;
        peakHoldBlocks_ = kPeakHoldBlocks;
    }
    peakLabel_->setText(QString::number(std::max(dbOf(peakHeld_), kMeterFloorDb), 'f', 1));
    if (peak >= 0.999f)
        clipLight_->setEnabled(true);
    if (recorder_.started() && message_->text() == texts::translated(texts::kRecordWaiting))
        message_->clear();
    showTime();
}

void RecordDialog::showTime() {
    const double recorded = recorder_.secondsRecorded();
    time_->setText(texts::translated(texts::kRecordTime)
                       .arg(recorded, 0, 'f', 1)
                       .arg(std::max(0.0, freeSeconds_ - recorded), 0, 'f', 1));
}

void RecordDialog::takeEnded(const QString& path) {
    start_->setEnabled(device_->count() > 0);
    stop_->setEnabled(false);
    device_->setEnabled(true);
    clipLight_->setEnabled(false);
    emit recordingChanged(false);
    if (!path.isEmpty())
        emit takeRecorded(path);
}

void RecordDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        recording() ? stopRecording() : startRecording();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool RecordDialog::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void RecordDialog::reject() {
    // Escape and the close button: a running take is cancelled; its file goes with it.
    if (recording())
        recorder_.cancel();
    QDialog::reject();
}

void RecordDialog::closeEvent(QCloseEvent* event) {
    if (recording()) {
        const auto answer = QMessageBox::question(
            this, windowTitle(), texts::translated(texts::kRecordKeepQuestion),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        answer == QMessageBox::Yes ? recorder_.stop() : recorder_.cancel();
    }
    QDialog::closeEvent(event);
}

void RecordDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void RecordDialog::retranslate() {
    setWindowTitle(texts::translated(texts::kRecordTitle));
    // The input's caption: the one label of the grid's first cell.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        if (QLayoutItem* first = grid->itemAtPosition(0, 0))
            if (auto* caption = qobject_cast<QLabel*>(first->widget()))
                caption->setText(texts::translated(texts::kRecordDevice));
    clipLight_->setText(texts::translated(texts::kRecordClip));
    useThreshold_->setText(texts::translated(texts::kRecordThreshold));
    useSilenceStop_->setText(texts::translated(texts::kRecordSilenceStop));
    start_->setText(texts::translated(texts::kRecordStart));
    stop_->setText(texts::translated(texts::kRecordStop));
    // The messages the window chose itself; a failure's, made of the recorder's detail, stays.
    if (device_->count() == 0)
        message_->setText(texts::translated(texts::kRecordNoDevice));
    else if (recording() && useThreshold_->isChecked() && !recorder_.started())
        message_->setText(texts::translated(texts::kRecordWaiting));
    showTime();
}

} // namespace zelk::app
