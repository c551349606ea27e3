// One edit given to several slots at once, as the list's 選択した音声を編集… gives it: what each
// chosen slot's edits become, and which slots cannot take it. A bank's sound travels as its
// codes are, so of all these it takes only a change of its trim (a reset); a missing slot has
// no length to measure an edit against, so it takes none.
#pragma once

#include "core/intake/slot_table.hpp"
#include "core/shaping/sound_edits.hpp"

#include <vector>

namespace zelk::app {

enum class BatchEditKind {
    Gain,
    Normalize,
    RemoveDc,
    FadeIn,
    FadeOut,
    TrimSilence,
    Reset,
    /// The gain that brings every chosen sound to one loudness (loudness_match_plan.hpp).
    MatchLoudness,
};

struct BatchEdit {
    BatchEditKind kind = BatchEditKind::Gain;
    /// dB for a gain, dBFS for a normalisation's target or the silence threshold, ms for a
    /// fade, LUFS for a loudness to match (below kMatchTargetLufsRange: the loudest that all
    /// can reach); unused otherwise.
    double value = 0.0;
};

/// Whether a bank's sound can take `kind`: only what changes its trim.
bool bankSoundTakes(BatchEditKind kind);

/// `edits` with `edit` given, the other edits kept. Not for TrimSilence and MatchLoudness,
/// which need the sound.
shaping::SoundEdits withBatchEdit(const shaping::SoundEdits& edits, const BatchEdit& edit);

struct BatchEditPlan {
    struct Change {
        int slot = -1;
        shaping::SoundEdits before;
        shaping::SoundEdits after;
    };
    /// The slots whose edits change, in slot order.
    std::vector<Change> changes;
    /// Bank sounds left as they are, since they cannot take the edit.
    int bankSoundsLeft = 0;
    /// Missing slots skipped.
    int missingSkipped = 0;
};

/// What `edit` makes of the occupied slots `chosen` of `table` (others are ignored). Slots that
/// already hold the result are not changes.
BatchEditPlan planBatchEdit(const SlotTable& table, const std::vector<int>& chosen,
                            const BatchEdit& edit);

} // namespace zelk::app
