// ファイルを探す: a missing slot pointed at a file the user chose, keeping its edits, and the
// other missing slots whose files sat in the same folder as its own pointed at the files of the
// same names in the chosen file's folder. The files are checked on a worker as the intake checks
// them; the answers are decided on the window's thread against the list as it is when they arrive.
#pragma once

#include "audio/sound_loader.hpp"
#include "core/intake/slot_table.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_slot_check.hpp"
#include "error.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zelk::app {

/// One missing slot and the file it may take instead of its own.
struct RelinkLook {
    int slot = 0;
    /// What the slot asks for now: it takes the answer only while it still asks for this.
    project::Slot asked;
    std::string newFile;
    /// The file the user chose; the others are only looked for.
    bool isChosen = false;
    /// Whether `newFile` was there to check at all (always so for the chosen one).
    bool isThere = false;
    project::SlotCheck check;
    /// The file is usable but shorter than the slot's trim.
    bool isShorterThanTrim = false;
};

/// The looks for choosing `chosenFile` for the missing `slot` of `table`: that slot first, then
/// every other missing slot whose file was in the same folder as `slot`'s, with the file of the
/// same name in `chosenFile`'s folder (a sound of the same bank as `slot` looks in the chosen
/// bank itself).
std::vector<RelinkLook> relinkLooksFor(const SlotTable& table, int slot,
                                       const std::string& chosenFile);

/// Checks every look (WAV files decoded through `load`); a file that is not there is left
/// unchecked, except the chosen one. Never throws.
std::vector<RelinkLook> checkRelinks(std::vector<RelinkLook> looks, const SoundLoader& load);

/// What the answers mean for the list as it is now.
struct RelinkDecision {
    struct Found {
        int slot = 0;
        SlotTable::Slot before;
        SlotTable::Slot after;
    };
    /// The slots that take their new file, the chosen one first; empty when refused.
    std::vector<Found> found;
    /// Why the chosen file was refused: nothing else is relinked then.
    std::optional<ErrorKind> refusalKind;
    std::string refusal;
    /// The chosen file is too short for the slot's trim.
    bool isShorterThanTrim = false;
    /// The chosen slot changed meanwhile (moved, deleted, found): the answer is for no slot.
    bool isStale = false;
};

/// Decides `answers` against `table`, each slot fitting within the list's 50 s after those
/// before it; a slot changed since it was asked about is left out.
RelinkDecision decideRelinks(const SlotTable& table, const std::vector<RelinkLook>& answers);

} // namespace zelk::app
