// The list's own shaping commands, for all the chosen slots at once: 無音を詰める (the silence
// trim at the threshold last used in the preview window) and 編集をリセット. Each is one undo
// step however many slots it changes, and is refused whole, as too long, when the list would
// pass 50 s.
//
// The silence is found on a worker of its own; from then until its trims are in the list, the
// window holds back the commands that change the list (as while files are read), so the slots
// the trims were found for are still the ones they are applied to.
#pragma once

#include "core/pipeline/sound_pipeline.hpp"
#include "core/shaping/silence_trim.hpp"
#include "jobs/job_service.hpp"
#include "list/slot_table_model.hpp"
#include "shaping/batch_edit.hpp"
#include "shaping/loudness_match_plan.hpp"

#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class QUndoCommand;

namespace zelk::app {

struct ListEditsHooks {
    /// The list: its slots are read here and changed only through `push`.
    SlotTableModel* model = nullptr;
    /// Applies `step` and keeps it as one undo step; false when it failed (the list is then as
    /// it was, and the status line says why).
    std::function<bool(std::unique_ptr<QUndoCommand> step)> push;
    /// Files are being read, decided against the list as it is: trims found meanwhile wait
    /// until they are in.
    std::function<bool()> intakePending;
    /// Shows a text in the window's status line, with the reason behind it.
    std::function<void(const QString& text, const QString& why)> showStatus;
    /// Where the sounds are decoded, once for the whole window.
    std::shared_ptr<SoundPipeline> pipeline;
    /// Where the silence is found.
    JobService* jobs = nullptr;
    /// Where diagnostic lines go.
    std::ostream* diag = nullptr;
};

class ListEditsController : public QObject {
    Q_OBJECT

  public:
    ListEditsController(ListEditsHooks hooks, QObject* parent);
    ListEditsController(const ListEditsController&) = delete;
    ListEditsController& operator=(const ListEditsController&) = delete;

    /// The threshold 無音を詰める uses, in dBFS: the preview window's when its own button was
    /// last pressed; a value outside kSilenceThresholdDbfsRange is ignored.
    void setSilenceThreshold(double thresholdDbfs);
    double silenceThreshold() const { return thresholdDbfs_; }

    /// From the start of a silence search until its trims are in the list.
    bool isBusy() const { return busy_; }
    /// Whether any of `chosen` carries edits, so that 編集をリセット has something to do.
    bool anyEdited(const QList<int>& chosen) const;

    /// Trims the silence around the sounds of `chosen` (occupied slots), found on the worker.
    /// A slot with nothing above the threshold is left whole, and the status line says so.
    void trimSilence(const QList<int>& chosen);
    /// Takes every edit off `chosen` at once.
    void resetEdits(const QList<int>& chosen);
    /// Gives `edit` to the occupied slots of `chosen` as one step; bank sounds take only what
    /// they can and missing slots none, and the status line counts them. 無音を詰める is
    /// found on the worker at the edit's threshold, as trimSilence. 音量を揃える measures the
    /// sound files on the worker and returns kBatchEditMeasuring: loudnessMatchEnded follows.
    /// Returns why nothing changed when the step was refused (the list is then as it was; the
    /// text untranslated), else nullptr.
    const char* applyBatchEdit(const QList<int>& chosen, const BatchEdit& edit);
    /// The list no longer waits: trims found meanwhile are applied now.
    void listFreed();

  signals:
    /// Busy or idle again: the window's commands that change the list follow it.
    void busyChanged(bool busy);
    /// 音量を揃える has ended: refused (`refusal`, untranslated), or applied as `plan` says;
    /// `plan` is empty when the list changed meanwhile or the sounds could not be read.
    void loudnessMatchEnded(const char* refusal, const LoudnessMatchPlan& plan);

  private:
    /// What the worker found for one slot; `source` as the slot held it when asked.
    struct Found {
        int slot = -1;
        SoundSource source;
        std::optional<shaping::FrameSpan> span;
        std::exception_ptr failure;
    };
    struct Change {
        int slot = -1;
        shaping::SoundEdits before;
        shaping::SoundEdits after;
    };
    enum class Applied { Done, TooLong, Failed };

    /// The sound files of a 音量を揃える, measured; the chosen slots it leaves as they are.
    struct MatchMeasured {
        std::vector<MeasuredSlot> measured;
        std::optional<double> targetLufs;
        int bankSoundsLeft = 0;
        int missingSkipped = 0;
        std::exception_ptr failure;
    };

    void applyFoundWhenFree();
    const char* matchLoudness(const QList<int>& chosen, const BatchEdit& edit);
    void applyMatch(const MatchMeasured& found);
    void applyTrims(const std::vector<Found>& found);
    /// `changes` as one step named `step`: refused whole, with the "too long" status, when the
    /// total would pass the limit.
    Applied applyAsOneStep(std::vector<Change> changes, const QString& step);

    ListEditsHooks hooks_;
    double thresholdDbfs_ = shaping::kSilenceThresholdDbfsDefault;
    /// What the worker found, until the list is free to take it.
    std::optional<std::vector<Found>> waitingToApply_;
    std::optional<MatchMeasured> matchToApply_;
    bool busy_ = false;
};

} // namespace zelk::app
