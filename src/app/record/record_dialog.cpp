/*
 * Runs the recording window, while the recorder does the listening and writing. replan() fetches a
 * fresh plan, which showState() turns into an enabled or disabled start button and showTime() into
 * the time left. startRecording() builds a request from the plan and the controls; takeEnded(),
 * called when the recorder reports the end, puts the controls back and announces the file. The
 * input and the start button stay as they are during a take, so followDevices(), listenToChosen()
 * and showState() return early until it is over.
 */
#include "record/record_dialog.hpp"

#include "limits.hpp"
#include "record/record_texts.hpp"
#include "record/take_header.hpp"
#include "record/take_place.hpp"
#include "user_settings.hpp"
#include "window_style.hpp"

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
#include <QShowEvent>
#include <cmath>
#include <ctime>

namespace zelk::app {
namespace {

constexpr const char* kDeviceKey = "record/device";
// The start and stop choices, kept like the input for the next opening and the next run.
constexpr const char* kUseThresholdKey = "record/useThreshold";
constexpr const char* kThresholdKey = "record/thresholdDb";
constexpr const char* kUseSilenceStopKey = "record/useSilenceStop";
constexpr const char* kSilenceSecondsKey = "record/silenceSeconds";
// The meter's floor; below it the bar is empty.
constexpr double kMeterFloorDb = -60.0;
// Blocks a peak is held before the held mark follows the level down again.
constexpr int kPeakHoldBlocks = 30;
// How often the inputs are looked at while the window shows: an input plugged in or pulled out
// is seen within a second.
constexpr int kInputsCheckMs = 1000;

// Full scale (1.0) is 0 dB and 0.5 is about -6. Silence has no finite logarithm, so it gets -200,
// far below the meter's floor.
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

    // The saved choices are loaded before the controls are connected. keepChoices() writes all
    // four at once, so a signal from the first one restored would save the defaults over those not
    // read yet.
    loadChoices();
    connect(start_, &QPushButton::clicked, this, &RecordDialog::startRecording);
    connect(stop_, &QPushButton::clicked, this, &RecordDialog::stopRecording);
    // This signal comes only from the user's own choice, so fillDevices() can set the index
    // without overwriting the saved input.
    connect(device_, &QComboBox::activated, this, [this] {
        userSettings().setValue(kDeviceKey, device_->currentData().toByteArray());
        listenToChosen();
    });
    connect(useThreshold_, &QCheckBox::toggled, this, [this] { keepChoices(); });
    connect(useSilenceStop_, &QCheckBox::toggled, this, [this] { keepChoices(); });
    connect(threshold_, &QDoubleSpinBox::valueChanged, this, [this] { keepChoices(); });
    connect(silenceSeconds_, &QDoubleSpinBox::valueChanged, this, [this] { keepChoices(); });
    connect(&recorder_, &record::TakeRecorder::levelMeasured, this, &RecordDialog::showLevel);
    connect(&recorder_, &record::TakeRecorder::failed, this, &RecordDialog::say);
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

void RecordDialog::loadChoices() {
    QSettings settings = userSettings();
    useThreshold_->setChecked(settings.value(kUseThresholdKey, false).toBool());
    threshold_->setValue(settings.value(kThresholdKey, -40.0).toDouble());
    useSilenceStop_->setChecked(settings.value(kUseSilenceStopKey, false).toBool());
    silenceSeconds_->setValue(settings.value(kSilenceSecondsKey, 1.0).toDouble());
}

void RecordDialog::keepChoices() const {
    QSettings settings = userSettings();
    settings.setValue(kUseThresholdKey, useThreshold_->isChecked());
    settings.setValue(kThresholdKey, threshold_->value());
    settings.setValue(kUseSilenceStopKey, useSilenceStop_->isChecked());
    settings.setValue(kSilenceSecondsKey, silenceSeconds_->value());
}

// Compares the ids, in order, with those in the box, so that the list is rebuilt only on a real
// change; otherwise each tick of the timer would reset the box and start listening again. Changes
// during a take are picked up by takeEnded().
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
        // The saved input wins wherever it stands; the default one is taken only while nothing has
        // been found. With the default at 0 and the saved one at 2, the index goes from 0 to 2;
        // with the saved one at 0 and the default at 2, it stays at 0. With neither listed, the
        // first input is chosen.
        if (input.id() == chosen || (chosenIndex < 0 && input.id() == preferred.id()))
            chosenIndex = device_->count() - 1;
    }
    if (device_->count() > 0)
        device_->setCurrentIndex(std::max(chosenIndex, 0));
    showState();
    listenToChosen();
}

// Looked up afresh by id, so an input unplugged since the box was filled gives a null device
// instead of a stale one.
QAudioDevice RecordDialog::chosenDevice() const {
    for (const QAudioDevice& input : QMediaDevices::audioInputs())
        if (input.id() == device_->currentData().toByteArray())
            return input;
    return {};
}

void RecordDialog::listenToChosen() {
    // Nothing is lost by returning here: showEvent() reaches this again through fillDevices(), and
    // takeEnded() calls it after a take.
    if (!isVisible() || recording())
        return;
    const QAudioDevice device = chosenDevice();
    if (device.isNull())
        recorder_.stopListening();
    else
        recorder_.listen(device);
}

void RecordDialog::setPlanner(std::function<TakePlan()> planner) {
    planner_ = std::move(planner);
    replan();
}

void RecordDialog::replan() {
    if (planner_)
        plan_ = planner_();
    // The running take is not counted in the plan yet, so this figure is a limit for the whole
    // take, not for what remains of it.
    if (recording())
        // The time the list has for the take now; none when it has no slot left for it.
        recorder_.setFreeFrames(plan_.refusal == texts::kRecordNoSlot ? 0 : plan_.freeFrames);
    showState();
    showTime();
}

// Clears showingReason_, so that showState() does not wipe this text when a refusal goes away.
void RecordDialog::say(const QString& text) {
    showingReason_ = false;
    message_->setText(text);
}

void RecordDialog::showState() {
    if (recording())
        return;
    // A missing input comes before the plan's own refusal. Reasons are compared as pointers below,
    // which works because each comes from one shared text constant; a new refusal has to be such a
    // constant too, not a string composed at run time.
    const char* reason =
        device_->count() == 0 ? static_cast<const char*>(texts::kRecordNoDevice) : plan_.refusal;
    start_->setEnabled(reason == nullptr);
    // Said when it begins or changes; what is said afterwards (a take left out) is not hidden
    // by the same reason again.
    if (reason == reason_)
        return;
    reason_ = reason;
    if (reason != nullptr) {
        message_->setText(texts::translated(reason));
        showingReason_ = true;
    } else if (showingReason_) {
        // The reason has gone (an input came back, a slot was freed): so has its message.
        message_->clear();
        showingReason_ = false;
    }
}

void RecordDialog::tellTakeLeftOut(const QString& path, const QString& why) {
    say(texts::translated(texts::kRecordLeftOut).arg(path, why));
}

void RecordDialog::startRecording() {
    if (recording())
        return;
    // Space gets here without the button, so the button's enabled state, just set by replan(), is
    // what says whether a take may begin.
    replan();
    if (!start_->isEnabled())
        return;
    record::TakeRequest request;
    request.device = chosenDevice();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::filesystem::path folder =
        plan_.folders.empty() ? std::filesystem::path() : plan_.folders.front();
    request.file = record::takeName(folder, local);
    if (plan_.folders.size() > 1)
        request.otherFolders.assign(plan_.folders.begin() + 1, plan_.folders.end());
    request.freeFrames = plan_.freeFrames;
    if (useThreshold_->isChecked())
        request.startThresholdDb = threshold_->value();
    if (useSilenceStop_->isChecked())
        request.silenceStopSeconds = silenceSeconds_->value();
    // Passed whether or not the start box is ticked, because silence is measured against the same
    // level.
    request.silenceThresholdDb = threshold_->value();
    QString error;
    if (!recorder_.start(request, error)) {
        say(error);
        return;
    }
    // Kept apart from plan_, because a replan() during the take replaces plan_.onto with the slot
    // chosen by then.
    takeOnto_ = plan_.onto;
    say(useThreshold_->isChecked() ? texts::translated(texts::kRecordWaiting) : QString());
    clipLight_->setEnabled(false);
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
    // A level at or above the mark moves it and restarts the count. Each quieter block counts
    // down, and the thirtieth sets the mark to its own peak: after 0.5 and then a run at 0.1, the
    // label falls from -6.0 to -20.0 at that block.
    if (peak >= peakHeld_ || --peakHoldBlocks_ <= 0) {
        peakHeld_ = peak;
        peakHoldBlocks_ = kPeakHoldBlocks;
    }
    peakLabel_->setText(QString::number(std::max(dbOf(peakHeld_), kMeterFloorDb), 'f', 1));
    // Slightly under 1.0, so that a full-scale 16-bit sample converted as 32767/32768, about
    // 0.99997, still counts. The light is only switched on here; it goes out when a take starts or
    // ends and when the window is opened anew.
    if (peak >= 0.999f)
        clipLight_->setEnabled(true);
    // The waiting text is recognised by its wording, so another message said in its place is left
    // standing.
    if (recorder_.started() && message_->text() == texts::translated(texts::kRecordWaiting))
        message_->clear();
    showTime();
}

void RecordDialog::showTime() {
    const double freeSeconds =
        static_cast<double>(std::max<std::int64_t>(plan_.freeFrames, 0)) / SAMPLE_RATE;
    // During a take its frames come off the free time: 240,000 frames at 24 kHz are 10.0 seconds,
    // and a take that counts 60,000 of them leaves 7.5. Outside a take nothing comes off, and the
    // length shown is the last take's.
    const double recorded = recording() ? recorder_.secondsRecorded() : lastTakeSeconds_;
    const double taken =
        recording() ? static_cast<double>(recorder_.listFramesRecorded()) / SAMPLE_RATE : 0.0;
    time_->setText(texts::translated(texts::kRecordTime)
                       .arg(recorded, 0, 'f', 1)
                       .arg(std::max(0.0, freeSeconds - taken), 0, 'f', 1));
}

void RecordDialog::takeEnded(const QString& path) {
    lastTakeSeconds_ = recorder_.secondsRecorded();
    // The start button is not enabled here: the replan() below decides that, since the take may
    // have used the last slot or the remaining time.
    stop_->setEnabled(false);
    device_->setEnabled(true);
    clipLight_->setEnabled(false);
    if (message_->text() == texts::translated(texts::kRecordWaiting))
        message_->clear();
    emit recordingChanged(false);
    // With an empty path there is no file to offer. The announcement has to come before the
    // replan() below, so that a planner which counts takes at this signal includes this one.
    if (!path.isEmpty())
        emit takeRecorded(path, takeOnto_, recorder_.listFramesRecorded());
    // Inputs that came or went during the take; what the list has once the take is counted.
    followDevices();
    replan();
    listenToChosen();
}

void RecordDialog::keyPressEvent(QKeyEvent* event) {
    // A held key sends repeats, which would otherwise start and stop takes in turn.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        recording() ? stopRecording() : startRecording();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool RecordDialog::event(QEvent* event) {
    // Accepting the override makes Qt deliver Space as an ordinary key press, which can reach
    // keyPressEvent(), instead of firing a shortcut. With a modifier held, the key is left to the
    // shortcuts.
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
        QMessageBox question(QMessageBox::Question, windowTitle(),
                             texts::translated(texts::kRecordKeepQuestion),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        style::styleDialog(&question);
        const auto answer = static_cast<QMessageBox::StandardButton>(question.exec());
        // Ignoring the event makes close() return false, which is how confirmClose() learns that
        // the take goes on.
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        answer == QMessageBox::Yes ? recorder_.stop() : recorder_.cancel();
    }
    QDialog::closeEvent(event);
}

void RecordDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (recording())
        return;
    // A new opening: no figures of an earlier take, the list as it is now.
    lastTakeSeconds_ = 0;
    peakHeld_ = 0;
    reason_ = nullptr; // said again
    showingReason_ = false;
    clipLight_->setEnabled(false);
    // Comes before the repair, which uses the folders of the new plan. fillDevices() follows at
    // the end and starts the meter on the chosen input.
    replan();
    // A take whose window died is made whole before anything is added beside it, on the
    // writing thread: a slow folder must not hold up the window.
    for (const std::filesystem::path& folder : plan_.folders)
        recorder_.repairTakesIn(folder);
    fillDevices();
}

void RecordDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    recorder_.stopListening();
}

void RecordDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Only texts are written again, so the controls keep their values. reason_ holds the untranslated
// text, which is why a refusal can be said again in the new language.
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
    if (showingReason_ && reason_ != nullptr)
        message_->setText(texts::translated(reason_));
    else if (recording() && useThreshold_->isChecked() && !recorder_.started())
        message_->setText(texts::translated(texts::kRecordWaiting));
    showTime();
}

} // namespace zelk::app
