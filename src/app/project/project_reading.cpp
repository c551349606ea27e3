#include "project/project_reading.hpp"

#include "core/intake/check_file.hpp"
#include "core/intake/past_the_total_text.hpp"
#include "core/intake/seconds_text.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_slot_check.hpp"
#include "core/project/slots_past_the_total.hpp"

#include <sstream>
#include <utility>

namespace zelk::app {
namespace {

/// A slot kept as the project names it, so that saving loses nothing of it.
SoundSource keptAsNamed(const project::Slot& named, const project::SlotCheck& slot) {
    SoundSource kept = SoundSource::wav(named.file);
    kept.bankSound = named.bankSound;
    kept.edits = named.edits;
    // Of the sound found when there is one, so that an older project gains it.
    kept.recordedFingerprint = slot.ok() ? fingerprintOf(slot.source) : named.fingerprint;
    return kept;
}

} // namespace

ProjectReading readProjectForList(const std::string& path, const SoundLoader& load) {
    ProjectReading reading;
    std::ostringstream diag;
    try {
        const project::Project read = project::readProject(path);
        reading.options = read.options;
        std::vector<project::SlotCheck> checks;
        for (std::size_t i = 0; i < read.filledSlots.size(); ++i) {
            project::SlotCheck slot = project::checkSlot(read.filledSlots[i], i, path, {}, load);
            // The list needs the lengths only; the pipeline keeps the sound itself.
            slot.working = Sound{};
            diag << slot.diagnostics;
            checks.push_back(std::move(slot));
        }
        const std::vector<bool> pastTheTotal = project::slotsPastTheTotal(checks, read.filledSlots);
        for (std::size_t i = 0; i < checks.size(); ++i) {
            project::SlotCheck& slot = checks[i];
            const project::Slot& named = read.filledSlots[i];
            const bool moved = slot.ok() && slot.source.bankSound != named.bankSound;
            if (slot.ok() && !pastTheTotal[i] && !moved) {
                reading.table.append(std::move(slot.source), secondsText(slot.frames),
                                     slot.uneditedFrames);
                continue;
            }
            SlotTable::Absence why = SlotTable::Absence::refused(slot.refusal, slot.kind);
            if (moved && !pastTheTotal[i]) {
                // Opened as saved; the new number is a change of its own, which undo can take back.
                why = SlotTable::Absence::refused(named.file + ": the sound has another number now",
                                                  ErrorKind::BankSoundChanged);
                reading.moved.push_back({static_cast<int>(i), named, slot});
                reading.table.appendSoundless(keptAsNamed(named, slot), std::move(why));
                continue;
            }
            if (pastTheTotal[i]) {
                // Kept as a window keeps a sound found again while the list was full.
                why = SlotTable::Absence::noRoom(pastTheTotalText(named.file, slot.frames));
            }
            SoundSource kept = keptAsNamed(named, slot);
            // A bank's sound by its number, as the list shows it.
            std::string shown = kept.shownPath();
            reading.missing.push_back(
                {std::move(shown), Refusal::Err, why.kind, why.reason, why.cause});
            reading.table.appendSoundless(std::move(kept), std::move(why));
        }
    } catch (...) {
        reading.failure = std::current_exception();
        reading.table = SlotTable{};
    }
    reading.diagText = diag.str();
    return reading;
}

} // namespace zelk::app
