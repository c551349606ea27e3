/*
 * Works out what one edit makes of each chosen slot, without touching the table. planBatchEdit
 * passes over slots outside the table, counts missing ones and bank sounds that cannot take the
 * edit, and puts the rest through withBatchEdit, keeping a change only where the result differs.
 */
#include "shaping/batch_edit.hpp"

namespace zelk::app {

bool bankSoundTakes(BatchEditKind kind) {
    return kind == BatchEditKind::Reset || kind == BatchEditKind::TrimSilence;
}

shaping::SoundEdits withBatchEdit(const shaping::SoundEdits& edits, const BatchEdit& edit) {
    shaping::SoundEdits after = edits;
    switch (edit.kind) {
    case BatchEditKind::Gain:
        // 0 dB leaves the level as it is: no mark, and no step when nothing else changes.
        after.level = edit.value == 0.0 ? shaping::Level::Unchanged : shaping::Level::Gain;
        // -0.0 equals 0.0, so it too is stored as plain 0.0.
        after.levelDb = edit.value == 0.0 ? 0.0 : edit.value;
        break;
    case BatchEditKind::Normalize:
        after.level = shaping::Level::Normalize;
        after.levelDb = edit.value;
        break;
    case BatchEditKind::RemoveDc:
        after.isRemoveDc = true;
        break;
    case BatchEditKind::FadeIn:
        after.fadeInMs = edit.value;
        break;
    case BatchEditKind::FadeOut:
        after.fadeOutMs = edit.value;
        break;
    case BatchEditKind::Reset:
        // Drops all the edits, the trim included; the other kinds set only their own fields.
        after = {};
        break;
    case BatchEditKind::TrimSilence:
    case BatchEditKind::MatchLoudness:
        break; // found in the sound, on a worker
    }
    return after;
}

BatchEditPlan planBatchEdit(const SlotTable& table, const std::vector<int>& chosen,
                            const BatchEdit& edit) {
    BatchEditPlan plan;
    // Changes come out in the order of `chosen`.
    for (const int slot : chosen) {
        if (slot < 0 || slot >= table.file_total_number()) {
            continue;
        }
        const SlotTable::Row& row = table.row(slot);
        if (!row.hasSound()) {
            ++plan.missingSkipped;
            continue;
        }
        if (row.source.isBankSound() && !bankSoundTakes(edit.kind)) {
            ++plan.bankSoundsLeft;
            continue;
        }
        // For TrimSilence and MatchLoudness this is a plain copy, so they give no changes here,
        // only the two counts.
        const shaping::SoundEdits after = withBatchEdit(row.source.edits, edit);
        if (!(after == row.source.edits)) {
            plan.changes.push_back({slot, row.source.edits, after});
        }
    }
    return plan;
}

} // namespace zelk::app
