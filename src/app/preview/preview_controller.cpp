#include "preview/preview_controller.hpp"

#include "core/encoder/bank_build.hpp"
#include "core/error.hpp"
#include "core/limits.hpp"
#include "core/shaping/apply_edits.hpp"
#include "core/shaping/zero_crossing.hpp"
#include "jobs/job_failure_text.hpp"
#include "preview/clip_mark_delegate.hpp"
#include "preview/preview_texts.hpp"
#include "preview/preview_window.hpp"
#include "preview/slice_texts.hpp"
#include "window_texts.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTimer>
#include <sstream>
#include <utility>

namespace zelk::app {

namespace {

/// What a source reads, whatever its edits.
SoundSource readingOf(SoundSource source) {
    source.edits = {};
    return source;
}

// About as often as a screen can show a line moving smoothly, and no more.
constexpr int kPlayCursorMs = 33;

} // namespace

PreviewController::PreviewController(PreviewHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    setObjectName("preview");
    player_ = new Player(this);
    player_->setObjectName("player");
    window_ = new PreviewWindow(hooks_.owner);

    cursorTimer_ = new QTimer(this);
    cursorTimer_->setInterval(kPlayCursorMs);
    connect(cursorTimer_, &QTimer::timeout, this, &PreviewController::movePlayCursor);
    connect(player_, &Player::started, this, [this](int slot, Take take) {
        // The sound played is the edited one: it starts at the trim's start.
        const std::vector<SoundSource> sources = hooks_.sources();
        playedFrom_ =
            sliceFrom_ ? *sliceFrom_
            : slot >= 0 && static_cast<std::size_t>(slot) < sources.size() && hooks_.uneditedFrames
                ? shaping::keptFrames(hooks_.uneditedFrames(slot),
                                      sources[static_cast<std::size_t>(slot)].edits)
                      .start
                : 0;
        cursorTimer_->start();
        movePlayCursor();
        window_->setPlaying(take);
    });
    const auto ended = [this] {
        cursorTimer_->stop();
        window_->setPlayCursor(std::nullopt);
        window_->setPlaying(std::nullopt);
    };
    connect(player_, &Player::stopped, this, ended);
    connect(player_, &Player::failed, this, [this, ended](const QString& reason) {
        ended();
        line("playback failed: " + reason.toStdString());
        hooks_.showStatus(texts::kStatusCannotPlay, reason);
    });
    connect(window_, &PreviewWindow::takeRequested, this, &PreviewController::playChosen);
    connect(window_, &PreviewWindow::stopRequested, this, &PreviewController::stop);
    connect(window_, &PreviewWindow::editGestureStarted, this, [this] {
        if (hooks_.startEditGesture) {
            hooks_.startEditGesture();
        }
    });
    connect(window_, &PreviewWindow::editsRequested, this,
            [this](int slot, const shaping::SoundEdits& edits, const QString& step) {
                const bool taken = hooks_.setEdits && hooks_.setEdits(slot, edits, step);
                // Taken or refused, the fields show what the slot holds now, before the next
                // change of a field is built on them.
                showChosenEdits();
                if (!taken) {
                    window_->showEditRefused(refusalOf(slot, edits));
                }
            });

    connect(window_, &PreviewWindow::silenceTrimRequested, this, &PreviewController::trimSilence);
    connect(window_, &PreviewWindow::slicePlayRequested, this, &PreviewController::playSlice);
    connect(window_, &PreviewWindow::slicesRequested, this,
            [this](int slot, const std::vector<shaping::SoundEdits>& slices) {
                window_->showSliceRefused(hooks_.sliceSlot
                                              ? hooks_.sliceSlot(slot, slices)
                                              : static_cast<const char*>(texts::kSliceBusy));
            });

    QAbstractItemView* list = hooks_.list;
    list->setItemDelegateForColumn(
        hooks_.secondsColumn,
        new ClipMarkDelegate([this](int row) { return clippedSamples(row); },
                             [this](int row) { return loudnessTip(row); }, this));
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PreviewController::followChoice);
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PreviewController::followChoice);

    // Counting reads every slot's sound: once for a whole run of changed rows, after they have
    // been shown, and on a worker.
    recount_ = new QTimer(this);
    recount_->setSingleShot(true);
    recount_->setInterval(0);
    connect(recount_, &QTimer::timeout, this, &PreviewController::countClipping);
    QAbstractItemModel* model = list->model();
    // The fields show the slot's edits as soon as the list holds them (an undo, say); the
    // sound follows once it has been made.
    const auto recount = [this] {
        recount_->start();
        showChosenEdits();
    };
    connect(model, &QAbstractItemModel::modelReset, this, recount);
    connect(model, &QAbstractItemModel::layoutChanged, this, recount);
    connect(model, &QAbstractItemModel::dataChanged, this, recount);
    connect(model, &QAbstractItemModel::rowsInserted, this, recount);
    connect(model, &QAbstractItemModel::rowsRemoved, this, recount);
    if (hooks_.gainBox != nullptr) {
        connect(hooks_.gainBox, &QAbstractButton::toggled, this, &PreviewController::followChoice);
    }
    countClipping();
}

PreviewController::~PreviewController() {
    // The preview window belongs to the main window and usually goes with it; if this goes
    // first, the window it drives goes too.
    delete window_.data();
}

int PreviewController::chosenSlot() const {
    const QItemSelectionModel* selection = hooks_.list->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent())) {
        return current.row();
    }
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty()) {
        return -1;
    }
    int first = rows.front().row();
    for (const QModelIndex& index : rows) {
        first = std::min(first, index.row());
    }
    return first;
}

std::int64_t PreviewController::clippedSamples(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < clipped_.size()
               ? clipped_[static_cast<std::size_t>(slot)]
               : 0;
}

QString PreviewController::loudnessTip(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= loudness_.size() ||
        !loudness_[static_cast<std::size_t>(slot)]) {
        return {};
    }
    return loudnessText(*loudness_[static_cast<std::size_t>(slot)]);
}

bool PreviewController::isSoundless(int slot) const {
    return hooks_.isSoundless && slot >= 0 && hooks_.isSoundless(slot);
}

PreviewController::Lookup PreviewController::lookUp(int slot) {
    const std::vector<SoundSource> sources = hooks_.sources();
    if (slot < 0 || static_cast<std::size_t>(slot) >= sources.size()) {
        return {};
    }
    const SoundSource& source = sources[static_cast<std::size_t>(slot)];
    const bool gain = hooks_.gainBox == nullptr || hooks_.gainBox->isChecked();
    const bool failedBefore =
        lastFailed_.source == source && lastFailed_.gain == gain && !lastFailed_.failure.empty();
    std::shared_ptr<const Sound> working =
        working_.source == readingOf(source) ? working_.sound : nullptr;
    if (!failedBefore && !(working && working_.isCurrent)) {
        startMaking(source, gain); // the preview, when it is kept, is only looked up there
    }
    if (auto kept = keptWithoutWaiting(source, gain)) {
        return {std::move(kept), std::move(working), {}};
    }
    if (justMade_.sound && justMade_.source == source && justMade_.gain == gain) {
        return {justMade_.sound, std::move(working), {}};
    }
    if (failedBefore) {
        return {nullptr, nullptr, QString::fromStdString(lastFailed_.failure)};
    }
    startMaking(source, gain); // its end looks again, at what is chosen then
    return {nullptr, std::move(working), {}};
}

std::shared_ptr<const preview::SoundPreview>
PreviewController::keptWithoutWaiting(const SoundSource& source, bool gain) const {
    // Asking whether the file changed may wait on a mount that does not answer: the window's
    // thread shows what was read last, as it does the working sound, until a worker (the
    // making, the count of the list) has read the file as it is now.
    return hooks_.pipeline->keptPreviewAsLastRead(source, gain);
}

void PreviewController::startMaking(const SoundSource& source, bool gain) {
    if (makeRunning_) {
        return;
    }
    makeRunning_ = true;
    hooks_.jobs->start<Made>(
        JobKind::MakePreview,
        [source, gain, pipeline = hooks_.pipeline](JobContext&) {
            Made made{source, gain, nullptr, nullptr, {}};
            try {
                made.working = pipeline->workingSound(source);
                made.sound = pipeline->preview(source, gain);
            } catch (const Error& e) {
                made.failure = e.what();
            }
            return made;
        },
        [this, source, gain](const JobOutcome<Made>& outcome) {
            // A job that failed outside its own catch answers with no sound and no reason.
            madeEnded(outcome.failure
                          ? Made{source, gain, nullptr, nullptr, jobFailureText(outcome.failure)}
                          : outcome.value);
        });
}

void PreviewController::madeEnded(Made made) {
    makeRunning_ = false;
    if (made.working) {
        working_ = {readingOf(made.source), made.working, true};
    }
    if (!made.failure.empty()) {
        line(made.failure);
        lastFailed_ = std::move(made);
    } else {
        justMade_ = std::move(made);
    }
    if (const std::optional<Take> take = std::exchange(playWhenMade_, std::nullopt)) {
        playChosen(*take);
    }
    followChoice();
    justMade_ = {};
}

void PreviewController::playChosen(Take take) {
    const int slot = chosenSlot();
    if (player_->isPlaying(slot, take) || slot < 0) {
        playWhenMade_.reset();
        stop();
        return;
    }
    if (isSoundless(slot)) {
        player_->stop();
        return; // the list shows why in the slot's tooltip
    }
    const Lookup found = lookUp(slot);
    if (!found.failure.isEmpty()) {
        lastFailed_ = {}; // asked again, it is read again
        player_->stop();
        hooks_.showStatus(texts::kStatusCannotRead, found.failure);
        return;
    }
    if (!found.sound) {
        if (slot < static_cast<int>(hooks_.sources().size())) {
            playWhenMade_ = take; // being made: played when it is there
        }
        return;
    }
    // The player keeps the whole preview alive through the samples it plays.
    const auto& sound = found.sound;
    Player::Samples samples(sound, take == Take::Held ? &sound->held : &sound->converted);
    player_->play(std::move(samples), slot, take);
}

void PreviewController::playSlice(int slot, const shaping::SoundEdits& edits) {
    const std::vector<SoundSource> sources = hooks_.sources();
    if (slot < 0 || static_cast<std::size_t>(slot) >= sources.size() || isSoundless(slot)) {
        return;
    }
    const Lookup found = lookUp(slot);
    if (!found.working) {
        return; // not read yet: the dialog offers its cuts only once it is
    }
    // Take B of the slice alone: what the export makes of the slot's sound with these edits.
    SoundSource slice = sources[static_cast<std::size_t>(slot)];
    slice.edits = edits;
    const bool gain = hooks_.gainBox == nullptr || hooks_.gainBox->isChecked();
    const std::shared_ptr<const Sound> working = found.working;
    auto samples = std::make_shared<const std::vector<std::int16_t>>(
        exportedSound(slice, gain, [working](const std::string&) { return *working; }).samples);
    sliceFrom_ = edits.trimStart;
    player_->play(std::move(samples), slot, Take::Converted);
    sliceFrom_.reset();
}

void PreviewController::stop() {
    player_->stop();
}

void PreviewController::openPreview() {
    window_->show();
    window_->raise();
    window_->activateWindow();
    followChoice();
}

void PreviewController::followChoice() {
    if (!window_->isVisible()) {
        return;
    }
    const int slot = chosenSlot();
    const std::vector<SoundSource> sources = hooks_.sources();
    if (slot < 0) {
        window_->showNothing();
    } else if (static_cast<std::size_t>(slot) >= sources.size()) {
        window_->showEmptySlot(slot);
    } else if (isSoundless(slot)) {
        window_->showUnreadable(
            slot, QString::fromStdString(sources[static_cast<std::size_t>(slot)].shownPath()));
        window_->showWorkingSound(nullptr);
    } else {
        const QString path =
            QString::fromStdString(sources[static_cast<std::size_t>(slot)].shownPath());
        const Lookup found = lookUp(slot);
        if (const auto& sound = found.sound) {
            const bool gain = hooks_.gainBox == nullptr || hooks_.gainBox->isChecked();
            const PreviewWindow::Road road = sources[static_cast<std::size_t>(slot)].isBankSound()
                                                 ? PreviewWindow::Road::Unchanged
                                             : gain ? PreviewWindow::Road::Lowered
                                                    : PreviewWindow::Road::AsConverted;
            window_->showSound(slot, path, road, sound);
        } else if (!found.failure.isEmpty()) {
            window_->showUnreadable(slot, path);
        } // else being made: shown when it is there
        if (found.failure.isEmpty()) {
            // Nothing while another slot's sound is fetched: never that sound under this trim.
            window_->showWorkingSound(found.working);
        }
    }
    showChosenEdits();
    window_->setPlaying(player_->isPlaying() && player_->slot() == slot
                            ? std::optional<Take>(player_->take())
                            : std::nullopt);
}

void PreviewController::trimSilence(int slot, double thresholdDbfs, bool isSnapped) {
    const std::vector<SoundSource> sources = hooks_.sources();
    if (silenceRunning_ || slot < 0 || static_cast<std::size_t>(slot) >= sources.size() ||
        isSoundless(slot)) {
        return;
    }
    silenceRunning_ = true;
    const SoundSource source = sources[static_cast<std::size_t>(slot)];
    // The working sound is kept after the drop, but a changed file is read again: never here.
    hooks_.jobs->start<SilenceFound>(
        JobKind::FindSilence,
        [slot, source, thresholdDbfs, isSnapped, pipeline = hooks_.pipeline](JobContext&) {
            SilenceFound found{slot, source, std::nullopt, {}};
            try {
                const std::shared_ptr<const Sound> working = pipeline->workingSound(source);
                found.span = shaping::silenceTrim(*working, thresholdDbfs);
                if (found.span && isSnapped) {
                    found.span = shaping::snapSpan(
                        working->samples, *found.span, 1, shaping::SnappedEnds::Both,
                        shaping::writtenZero(working->samples, source.edits, *found.span));
                }
            } catch (const Error& e) {
                found.failure = e.what();
            }
            return found;
        },
        [this, slot, source](const JobOutcome<SilenceFound>& outcome) {
            silenceFound(outcome.failure ? SilenceFound{slot, source, std::nullopt,
                                                        jobFailureText(outcome.failure)}
                                         : outcome.value);
        });
}

void PreviewController::silenceFound(const SilenceFound& found) {
    silenceRunning_ = false;
    const std::vector<SoundSource> sources = hooks_.sources();
    // The list changed meanwhile: the trim found is for a sound no longer there.
    if (static_cast<std::size_t>(found.slot) >= sources.size() ||
        !(sources[static_cast<std::size_t>(found.slot)] == found.source)) {
        return;
    }
    if (!found.failure.empty()) {
        line(found.failure);
        hooks_.showStatus(texts::kStatusActionFailed, QString::fromStdString(found.failure));
    } else if (!found.span) {
        hooks_.showStatus(texts::kStatusNoSoundAboveThreshold, {});
    } else if (hooks_.setEdits) {
        hooks_.setEdits(found.slot, shaping::withTrim(found.source.edits, *found.span),
                        texts::translated(texts::kStepTrimSilence));
    }
    showChosenEdits();
}

void PreviewController::showChosenEdits() {
    if (!window_->isVisible()) {
        return;
    }
    const int slot = chosenSlot();
    const std::vector<SoundSource> sources = hooks_.sources();
    window_->setSlotsInUse(static_cast<int>(sources.size()));
    if (slot < 0 || static_cast<std::size_t>(slot) >= sources.size() || !hooks_.uneditedFrames ||
        isSoundless(slot)) {
        window_->clearEdits();
        return;
    }
    const SoundSource& source = sources[static_cast<std::size_t>(slot)];
    const std::int64_t unedited = hooks_.uneditedFrames(slot);
    window_->showEdits(slot, source.edits, unedited, source.isBankSound());
    // The list's 50 s count the edited lengths.
    std::int64_t total = 0;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        total +=
            shaping::editedFrameCount(hooks_.uneditedFrames(static_cast<int>(k)), sources[k].edits);
    }
    const std::int64_t edited = shaping::editedFrameCount(unedited, source.edits);
    window_->showLength(edited, unedited - edited, FRAME_NUM_MAX - total);
}

const char* PreviewController::refusalOf(int slot, const shaping::SoundEdits& edits) const {
    const std::vector<SoundSource> sources = hooks_.sources();
    if (slot < 0 || static_cast<std::size_t>(slot) >= sources.size() || !hooks_.uneditedFrames) {
        return nullptr;
    }
    // The main window's status line says the same, but the preview window usually covers it.
    std::int64_t total = 0;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        total += shaping::editedFrameCount(hooks_.uneditedFrames(static_cast<int>(k)),
                                           static_cast<int>(k) == slot ? edits : sources[k].edits);
    }
    return total > FRAME_NUM_MAX ? texts::kStatusTooLong : texts::kPreviewEditWaits;
}

void PreviewController::movePlayCursor() {
    const bool shown = window_->isVisible() && player_->isPlaying() &&
                       player_->slot() == window_->slot() && player_->slot() == chosenSlot();
    window_->setPlayCursor(
        shown ? std::optional<std::int64_t>(playedFrom_ + player_->playedFrames()) : std::nullopt);
}

bool PreviewController::isWorking() const {
    return recount_->isActive() || countRunning_ || countAgain_ || makeRunning_ || silenceRunning_;
}

void PreviewController::countClipping() {
    lastFailed_ = {}; // the list changed: read again what is asked for
    if (countRunning_) {
        countAgain_ = true; // the list changed while it was counted
        return;
    }
    countAgain_ = false;
    countRunning_ = true;
    const bool gain = hooks_.gainBox == nullptr || hooks_.gainBox->isChecked();
    const std::vector<SoundSource> sources = hooks_.sources();
    std::vector<bool> soundless(sources.size(), false);
    for (std::size_t k = 0; k < sources.size(); ++k) {
        soundless[k] = isSoundless(static_cast<int>(k));
    }
    hooks_.jobs->start<Count>(
        JobKind::CountClips,
        [sources, soundless, pipeline = hooks_.pipeline, gain](JobContext&) {
            Count count;
            count.clipped.assign(sources.size(), 0);
            count.loudness.assign(sources.size(), std::nullopt);
            std::ostringstream diag;
            for (std::size_t k = 0; k < sources.size(); ++k) {
                if (soundless[k]) {
                    continue; // said in the list already; nothing to read
                }
                try {
                    // The whole preview, made now that the drop has been shown, so that
                    // choosing the row or pressing Space later finds it ready.
                    const preview::SoundFigures& figures =
                        pipeline->preview(sources[k], gain)->figures;
                    count.clipped[k] = figures.clippedSamples;
                    count.loudness[k] = figures.loudnessLufs;
                } catch (const Error& e) {
                    diag << e.what() << '\n'; // shown as not clipping; playing it says why
                }
            }
            count.diagText = diag.str();
            return count;
        },
        [this](const JobOutcome<Count>& outcome) {
            // A count that failed says why and keeps the figures shown; it tells nothing of
            // which sounds clip.
            countingEnded(outcome.failure ? Count{clipped_, loudness_,
                                                  "counting the clipped samples failed: " +
                                                      jobFailureText(outcome.failure) + "\n"}
                                          : outcome.value);
        });
}

void PreviewController::countingEnded(Count count) {
    countRunning_ = false;
    if (countAgain_) {
        countClipping();
        return;
    }
    working_.isCurrent = false; // a file read again since is shown as it is now
    if (hooks_.diag != nullptr && !count.diagText.empty()) {
        *hooks_.diag << count.diagText << std::flush;
    }
    loudness_ = std::move(count.loudness); // only a tooltip shows it: nothing to repaint
    if (count.clipped != clipped_) {
        clipped_ = std::move(count.clipped);
        hooks_.list->viewport()->update();
    }
    followChoice();
}

void PreviewController::line(const std::string& text) {
    if (hooks_.diag != nullptr) {
        *hooks_.diag << text << '\n' << std::flush;
    }
}

} // namespace zelk::app
