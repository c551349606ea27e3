// Listening to the slots: the chosen slot as the synthesizer will hold it (A) or as converted
// before the compression (B), the same take again stops it; the preview window, which follows
// the choice in the list; a warning colour on the seconds of the slots whose sound clips. The
// window's actions and gestures call in here.
//
// It works on the list through the few hooks below, so that it knows nothing of how the main
// window is built.
#pragma once

#include "core/pipeline/sound_pipeline.hpp"
#include "core/shaping/silence_trim.hpp"
#include "jobs/job_service.hpp"
#include "preview/player.hpp"
#include "preview/preview_window.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QTimer;

namespace zelk::app {

struct PreviewHooks {
    /// The sound list; its rows are the slots, 00 first.
    QAbstractItemView* list = nullptr;
    /// The column whose cells show a slot's seconds.
    int secondsColumn = 1;
    /// The "lower the volume" check box: playback takes it as it stands.
    QAbstractButton* gainBox = nullptr;
    /// Where the sounds of the occupied slots come from, slot 00 first.
    std::function<std::vector<SoundSource>()> sources;
    /// Whether an occupied slot is without its sound (its file gone, or found without room in
    /// the 50 s): it is neither read nor played until it takes its sound.
    std::function<bool(int slot)> isSoundless;
    /// The length of an occupied slot's sound before its edits.
    std::function<std::int64_t(int slot)> uneditedFrames;
    /// Gives `slot` new edits as one undo step named `step`; false when they were refused
    /// (the list is then as it was).
    std::function<bool(int slot, const shaping::SoundEdits& edits, const QString& step)> setEdits;
    /// Replaces `slot` by one slot per edits of `slices`, as one undo step; returns why it was
    /// refused (untranslated), or nullptr when it was done.
    std::function<const char*(int slot, const std::vector<shaping::SoundEdits>& slices)> sliceSlot;
    /// The edits asked for from now on do not join the undo step before them (a new drag of a
    /// handle after another).
    std::function<void()> startEditGesture;
    /// Where they are decoded, once for the whole window.
    std::shared_ptr<SoundPipeline> pipeline;
    /// Where sounds are made ready and the list's clipping counted.
    JobService* jobs = nullptr;
    /// Shows a text in the window's status line, with the reason behind it.
    std::function<void(const QString& text, const QString& why)> showStatus;
    /// Where diagnostic lines go.
    std::ostream* diag = nullptr;
    /// The window the preview window belongs to.
    QWidget* owner = nullptr;
};

class PreviewController : public QObject {
    Q_OBJECT

  public:
    PreviewController(PreviewHooks hooks, QObject* parent);
    ~PreviewController() override;

    /// Plays `take` of the chosen slot, or stops it when that is what plays.
    void playChosen(Take take);
    void stop();
    void openPreview();
    /// Plays one slice of `slot` on its own: its sound with `edits`, as take B.
    void playSlice(int slot, const shaping::SoundEdits& edits);

    /// The slot chosen in the list, or -1.
    int chosenSlot() const;
    /// Clipped samples of the sound in `slot` as last counted, 0 for none or an empty slot.
    std::int64_t clippedSamples(int slot) const;
    /// The line that gives the loudness of the sound in `slot` as last measured; empty while
    /// it is not known (an empty or soundless slot, or one not measured yet).
    QString loudnessTip(int slot) const;
    /// While the list's clipping is being counted again, or a sound is being made for the
    /// preview window or the player, on a worker.
    bool isWorking() const;

    Player& player() { return *player_; }
    PreviewWindow& previewWindow() { return *window_; }

  private:
    void followChoice();
    /// The chosen slot's edits, as the list holds them, in the preview window's fields.
    void showChosenEdits();
    /// Counts every slot's clipping on a worker, for the list as it is now.
    void countClipping();
    /// What is known of the chosen slot's sound: made, failed, or being made on a worker; and
    /// its whole working sound before the edits, when it has been fetched.
    struct Lookup {
        std::shared_ptr<const preview::SoundPreview> sound;
        std::shared_ptr<const Sound> working;
        QString failure;
    };
    /// The sound of `slot` with the gain as chosen, when it is made; otherwise starts making it
    /// (nothing in `sound`, nothing in `failure`). Fetches the working sound too when it is not
    /// known yet, or not since the list was last counted.
    Lookup lookUp(int slot);
    bool isSoundless(int slot) const;
    /// Makes the preview of `source` and fetches its working sound on the worker, unless it is
    /// busy already.
    void startMaking(const SoundSource& source, bool gain);
    /// The preview kept for `source`, looked up without waiting on the file system.
    std::shared_ptr<const preview::SoundPreview> keptWithoutWaiting(const SoundSource& source,
                                                                    bool gain) const;
    /// Finds the sound of `slot` at `thresholdDbfs` on a worker, moving its bounds onto zero
    /// crossings when `isSnapped`; its end sets the trim.
    void trimSilence(int slot, double thresholdDbfs, bool isSnapped);
    /// Where the playing slot's sound is, on the preview window's trim view.
    void movePlayCursor();
    /// Why the list refused `edits` for `slot`: too long for the 50 s, or busy with other work.
    const char* refusalOf(int slot, const shaping::SoundEdits& edits) const;
    void line(const std::string& text);

    PreviewHooks hooks_;
    std::vector<std::int64_t> clipped_;
    /// A slot's loudness as last measured: nothing when not measured, an empty figure when too
    /// quiet to measure.
    using Loudness = std::optional<std::optional<double>>;
    std::vector<Loudness> loudness_;
    /// One count at a time: a newer count waits for the older one and replaces it.
    struct Count {
        std::vector<std::int64_t> clipped;
        std::vector<Loudness> loudness;
        std::string diagText;
    };
    /// From the start of a count until its end has been taken in (the watcher says it is no
    /// longer running before its end is delivered).
    bool countRunning_ = false;
    bool countAgain_ = false;
    /// One sound made for the preview window or the player at a time, beside the count so
    /// that it never waits behind a whole list.
    struct Made {
        SoundSource source;
        bool gain = true;
        std::shared_ptr<const preview::SoundPreview> sound;
        std::shared_ptr<const Sound> working;
        std::string failure;
    };
    bool makeRunning_ = false;
    /// The sound just made, while its end shows or plays it (even if the file changed since).
    Made justMade_;
    /// The working sound last fetched, for the reading of `source` (a source without edits:
    /// edits change no sample of it). Fetched again once after each count of the list, so
    /// that a file read again since is shown as it is now; shown meanwhile.
    struct Working {
        SoundSource source;
        std::shared_ptr<const Sound> sound;
        bool isCurrent = false;
    };
    Working working_;
    /// The last sound that could not be made: shown as unreadable until the list changes or
    /// playing it asks again.
    Made lastFailed_;
    /// The take asked for while its sound was being made, played once it is there.
    std::optional<Take> playWhenMade_;
    /// A silence trim being found: the source it was asked for, so that its end changes the
    /// slot only while the slot still holds that source.
    struct SilenceFound {
        int slot = -1;
        SoundSource source;
        std::optional<shaping::FrameSpan> span;
        std::string failure;
    };
    bool silenceRunning_ = false;
    void countingEnded(Count count);
    void madeEnded(Made made);
    void silenceFound(const SilenceFound& found);
    Player* player_ = nullptr;
    QPointer<PreviewWindow> window_;
    QTimer* recount_ = nullptr;
    /// Moves the play cursor while a sound plays.
    QTimer* cursorTimer_ = nullptr;
    /// The frame of the unedited sound where the sound playing now starts.
    std::int64_t playedFrom_ = 0;
    /// Where a slice played on its own starts, while it is being started.
    std::optional<std::int64_t> sliceFrom_;
};

} // namespace zelk::app
