/*
 * Finds slots whose sound file has changed length and works out what each should become. The slots
 * are first copied out with their known lengths, then measured without the table, and the answers
 * are finally checked against the table as it is by then. The result is before and after pairs;
 * the caller's table is not changed here.
 */
#include "list/changed_files.hpp"

#include "core/intake/past_the_total_text.hpp"
#include "core/intake/seconds_text.hpp"
#include "core/limits.hpp"
#include "core/project/project_file.hpp"
#include "core/shaping/apply_edits.hpp"

#include <utility>

namespace zelk::app {

RemeasuredSlots soundFilesOf(const SlotTable& table) {
    RemeasuredSlots wanted;
    for (int k = 0; k < table.file_total_number(); ++k) {
        const SlotTable::Row& row = table.row(k);
        if (row.hasSound() && !row.source.isBankSound()) {
            wanted.push_back({k, row.source, row.uneditedFrames, std::nullopt});
        }
    }
    return wanted;
}

RemeasuredSlots remeasure(RemeasuredSlots wanted, const SoundLength& lengthOf) {
    for (Remeasured& each : wanted) {
        try {
            each.nowFrames = lengthOf(each.source);
        } catch (...) {
            // One unreadable file does not stop the rest: without a length, its slot is skipped
            // when the answers are decided.
            each.nowFrames.reset();
        }
    }
    return wanted;
}

namespace {

/// The slot `before` with its file's sound of `frames` frames now, in a list whose other slots
/// count `others` frames.
SlotTable::Slot withNewLength(const SlotTable::Slot& before, std::int64_t frames,
                              std::int64_t others) {
    const SoundSource& source = before.row.source;
    if (!project::trimFits(source.edits, frames)) {
        return SlotTable::soundlessSlot(
            source,
            SlotTable::Absence::pastEnd(source.file + ": the trim reaches past the sound's end (" +
                                        std::to_string(frames) + " frames)"));
    }
    const std::int64_t edited = shaping::editedFrameCount(frames, source.edits);
    // A total of exactly FRAME_NUM_MAX still fits. With others at 700, an edited length of 350
    // makes 1050 to compare.
    if (others + edited > FRAME_NUM_MAX) {
        return SlotTable::soundlessSlot(
            source, SlotTable::Absence::noRoom(pastTheTotalText(source.file, edited)));
    }
    SlotTable::Slot after = before;
    after.row.uneditedFrames = frames;
    after.row.sec = secondsText(edited);
    after.frames = edited;
    return after;
}

} // namespace

std::vector<ChangedFile> decideChangedFiles(const SlotTable& table,
                                            const RemeasuredSlots& answers) {
    std::vector<ChangedFile> changed;
    // Decisions build up in this copy, so a later slot is checked against the total that earlier
    // replacements left: earlier answers get the room first.
    SlotTable trial = table;
    for (const Remeasured& each : answers) {
        if (!each.nowFrames || each.slot >= trial.file_total_number()) {
            continue;
        }
        const SlotTable::Row& row = trial.row(each.slot);
        // A slot changed meanwhile (moved, edited, deleted) is measured again next time.
        if (!row.hasSound() || !(row.source == each.source) ||
            row.uneditedFrames != each.uneditedFrames || *each.nowFrames == each.uneditedFrames) {
            continue;
        }
        const SlotTable::Slot before = trial.slot(each.slot);
        // The slot's old length is taken out so it is not counted twice: a total of 1000 with 300
        // here leaves 700.
        const std::int64_t others = trial.file_total_size() - before.frames;
        SlotTable::Slot after = withNewLength(before, *each.nowFrames, others);
        trial.replaceSlot(each.slot, after);
        changed.push_back({each.slot, before, std::move(after)});
    }
    return changed;
}

} // namespace zelk::app
