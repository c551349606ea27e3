// The list's sound files read again: a file rewritten under the same name (a sample rendered
// again in another program) must not leave the list showing the old sound while the export
// writes the new one. Its length is measured again on a worker; back on the window's thread,
// each slot still holding the same file takes the new length as one step (its edits kept), or
// is left without its sound when the new length no longer holds its trim or no longer fits.
#pragma once

#include "core/intake/slot_table.hpp"
#include "core/source/sound_source.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zelk::app {

/// One slot's sound file measured again: what the slot held, and the file's length now (none
/// when it cannot be read now: the export says why, in its own words).
struct Remeasured {
    int slot = 0;
    SoundSource source;
    std::int64_t uneditedFrames = 0;
    std::optional<std::int64_t> nowFrames;
};
using RemeasuredSlots = std::vector<Remeasured>;

/// The length of a sound file's working sound now (a kept reading while the file is unchanged).
/// Throws when it cannot be read.
using SoundLength = std::function<std::int64_t(const SoundSource& source)>;

/// The slots of `table` whose sound comes from a sound file, in slot order.
RemeasuredSlots soundFilesOf(const SlotTable& table);

/// Measures every slot of `wanted` anew with `lengthOf`; never throws.
RemeasuredSlots remeasure(RemeasuredSlots wanted, const SoundLength& lengthOf);

/// One slot whose file changed: as it was, and as it is to be.
struct ChangedFile {
    int slot = 0;
    SlotTable::Slot before;
    SlotTable::Slot after;
};

/// What the answers mean for `table` as it is now, in slot order: every slot still holding the
/// sound that was measured whose file has another length now takes it, its edits kept; one
/// whose trim ends past the new end is left without its sound (past the end), and one that
/// would take the total past 50 seconds too (no room).
std::vector<ChangedFile> decideChangedFiles(const SlotTable& table, const RemeasuredSlots& answers);

} // namespace zelk::app
