// Looking again for the sounds of the list's slots without their sound, on a worker: a file may
// have come back (a drive mounted again, a file restored) since the project was opened, or room
// been made for a sound found too late. Each such slot is checked as opening the project checked
// it; the answers come back by value on the window's thread, where the slots that are still the
// same take them. The same look measures the list's sound files again (see changed_files), so
// that a file rewritten meanwhile is noticed whenever a missing one would be.
#pragma once

#include "audio/sound_loader.hpp"
#include "core/intake/slot_table.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_slot_check.hpp"
#include "jobs/job_service.hpp"
#include "list/changed_files.hpp"

#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace zelk::app {

/// One slot without its sound looked for again: what it asked for, and what was found.
struct Relooked {
    int slot = 0;
    project::Slot asked;
    project::SlotCheck check;
};
using RelookedSlots = std::vector<Relooked>;

/// What the slots of `table` without their sound ask for, slot order.
RelookedSlots soundlessSlotsOf(const SlotTable& table);

/// Checks every slot of `wanted` anew (WAV files decoded through `load`); never throws.
RelookedSlots relook(RelookedSlots wanted, const SoundLoader& load);

/// Whether `row` is still the soundless slot that `relooked` asked for: a slot moved, deleted or
/// replaced meanwhile does not take an answer meant for another.
bool stillAsks(const SlotTable::Row& row, const Relooked& relooked);

/// What the answers mean for the list as it is now: the slots that take their sound (in slot
/// order, each fitting after those before it), and the slots that stay without it for a new
/// reason (gone for another reason, or found but without room in what the list holds now).
struct RelookDecision {
    struct Found {
        int slot = 0;
        SlotTable::Slot before;
        SlotTable::Slot after;
    };
    struct StillSoundless {
        int slot = 0;
        SlotTable::Absence why;
    };
    std::vector<Found> found;
    std::vector<StillSoundless> stillSoundless;
};

/// Decides `answers` against `table` as it is when they arrive; answers meant for slots that
/// have changed since are left out (the next look finds them where they are now).
RelookDecision decideRelooked(const SlotTable& table, const RelookedSlots& answers);

class MissingRecheck : public QObject {
    Q_OBJECT

  public:
    /// `apply` takes the answers on the window's thread; the looking is a job of `jobs`.
    MissingRecheck(JobService& jobs, SoundLoader load,
                   std::function<void(const RelookedSlots&)> apply, QObject* parent);

    /// Also measures the list's sound files again at every look, with `lengthOf`; `apply` takes
    /// those answers on the window's thread, before the soundless slots' answers.
    void alsoRemeasure(SoundLength lengthOf, std::function<void(const RemeasuredSlots&)> apply);

    /// Looks for the sounds of `table`'s soundless slots again (and measures its sound files
    /// again), then runs `then` (if any). While a look is running, `then` waits for its end
    /// instead.
    void start(const SlotTable& table, std::function<void()> then = {});
    bool isBusy() const { return running_; }

  private:
    struct Answers {
        RemeasuredSlots remeasured;
        RelookedSlots relooked;
    };
    void ended(const Answers& answers);

    JobService& jobs_;
    SoundLoader load_;
    std::function<void(const RelookedSlots&)> apply_;
    SoundLength lengthOf_;
    std::function<void(const RemeasuredSlots&)> applyRemeasured_;
    bool running_ = false;
    std::vector<std::function<void()>> waiting_;
};

} // namespace zelk::app
