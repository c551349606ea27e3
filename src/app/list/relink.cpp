#include "list/relink.hpp"

#include "core/intake/past_the_total_text.hpp"
#include "core/shaping/apply_edits.hpp"
#include "list/missing_recheck.hpp"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace zelk::app {

namespace {

/// Whether `row` still asks for what `look` asked for (the same missing sound, edits and all).
bool stillAsksFor(const SlotTable::Row& row, const RelinkLook& look) {
    return stillAsks(row, Relooked{look.slot, look.asked, {}});
}

std::filesystem::path folderOf(const std::string& file) {
    return std::filesystem::path(file).lexically_normal().parent_path();
}

/// Where `other` looks once `chosen` is found as `chosenFile`; none when the choice says nothing
/// of it. Only a file that sat beside the chosen slot's follows it: a file of the same name from
/// another folder is another sound.
std::optional<std::string> relinkedFileOf(const project::Slot& other, const project::Slot& chosen,
                                          const std::string& chosenFile) {
    // Sounds of one bank move together: the chosen bank holds them all, whatever its name.
    if (other.isBankSound() && chosen.isBankSound() && other.file == chosen.file) {
        return chosenFile;
    }
    if (folderOf(other.file) != folderOf(chosen.file)) {
        return std::nullopt;
    }
    return (folderOf(chosenFile) / std::filesystem::path(other.file).filename()).string();
}

} // namespace

std::vector<RelinkLook> relinkLooksFor(const SlotTable& table, int slot,
                                       const std::string& chosenFile) {
    std::vector<RelinkLook> looks;
    if (slot < 0 || slot >= table.file_total_number() || table.row(slot).hasSound()) {
        return looks;
    }
    const project::Slot chosen = project::slotFor(table.row(slot).source);
    looks.push_back({slot, chosen, chosenFile, true, false, {}, false});
    for (const int k : table.soundlessSlots()) {
        if (k == slot) {
            continue;
        }
        const project::Slot other = project::slotFor(table.row(k).source);
        if (std::optional<std::string> file = relinkedFileOf(other, chosen, chosenFile)) {
            looks.push_back({k, other, std::move(*file), false, false, {}, false});
        }
    }
    return looks;
}

std::vector<RelinkLook> checkRelinks(std::vector<RelinkLook> looks, const SoundLoader& load) {
    for (RelinkLook& look : looks) {
        std::error_code error;
        look.isThere = look.isChosen || std::filesystem::is_regular_file(look.newFile, error);
        if (!look.isThere) {
            continue;
        }
        // The file is checked whole first, so that a file shorter than the trim is told apart
        // from one that cannot be read at all.
        project::Slot whole = look.asked;
        whole.file = look.newFile;
        whole.edits = {};
        look.check =
            project::checkSlot(whole, static_cast<std::size_t>(look.slot), look.newFile, {}, load);
        look.check.working = Sound{}; // the pipeline keeps the sound itself
        if (!look.check.ok()) {
            continue;
        }
        try {
            project::checkTrimFits(look.asked, look.check.uneditedFrames, look.newFile,
                                   static_cast<std::size_t>(look.slot));
            look.check.source.edits = look.asked.edits;
            look.check.frames =
                shaping::editedFrameCount(look.check.uneditedFrames, look.asked.edits);
        } catch (const Error& e) {
            look.isShorterThanTrim = true;
            look.check.refusal = e.what();
            look.check.kind = ErrorKind::Other;
        }
    }
    return looks;
}

RelinkDecision decideRelinks(const SlotTable& table, const std::vector<RelinkLook>& answers) {
    RelinkDecision decision;
    SlotTable trial = table;
    for (const RelinkLook& look : answers) {
        const bool stillAsked =
            look.slot < trial.file_total_number() && stillAsksFor(trial.row(look.slot), look);
        if (look.isChosen && !stillAsked) {
            decision.isStale = true;
            return decision;
        }
        if (!stillAsked || !look.isThere) {
            continue;
        }
        if (!look.check.ok()) {
            if (look.isChosen) {
                decision.refusalKind = look.check.kind;
                decision.refusal = look.check.refusal;
                decision.isShorterThanTrim = look.isShorterThanTrim;
                return decision;
            }
            continue;
        }
        const SlotTable::Slot before = trial.slot(look.slot);
        const std::string tooLong = pastTheTotalText(look.newFile, look.check.frames);
        if (trial.recover(look.slot, look.check.source, look.check.uneditedFrames, tooLong)) {
            decision.found.push_back({look.slot, before, trial.slot(look.slot)});
        } else if (look.isChosen) {
            decision.refusalKind = ErrorKind::TooLong;
            decision.refusal = tooLong;
            return decision;
        }
    }
    return decision;
}

} // namespace zelk::app
