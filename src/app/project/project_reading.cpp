#include "project/project_reading.hpp"

#include "core/intake/check_file.hpp"
#include "core/intake/seconds_text.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_slot_check.hpp"
#include "limits.hpp"

#include <sstream>
#include <utility>

namespace zelk::app {

ProjectReading readProjectForList(const std::string& path, const SoundLoader& load) {
    ProjectReading reading;
    std::ostringstream diag;
    try {
        const project::Project read = project::readProject(path);
        reading.options = read.options;
        std::vector<project::SlotCheck> checks;
        std::int64_t total = 0;
        for (std::size_t i = 0; i < read.filledSlots.size(); ++i) {
            project::SlotCheck slot = project::checkSlot(read.filledSlots[i], i, path, {}, load);
            // The list needs the lengths only; the pipeline keeps the sound itself.
            slot.working = Sound{};
            diag << slot.diagnostics;
            total += slot.frames; // 0 for a missing sound, whose length is unknown
            checks.push_back(std::move(slot));
        }
        if (total > FRAME_NUM_MAX) {
            reading.tooLong = true;
            reading.diagText = diag.str();
            return reading;
        }
        for (std::size_t i = 0; i < checks.size(); ++i) {
            project::SlotCheck& slot = checks[i];
            if (slot.ok()) {
                reading.table.append(std::move(slot.source), secondsText(slot.frames),
                                     slot.uneditedFrames);
                continue;
            }
            const project::Slot& named = read.filledSlots[i];
            if (slot.kind == ErrorKind::TrimPastEnd) {
                // The sound is there but shorter than the project says: not a missing sound.
                reading.trimsPastEnd.push_back({named.file, Refusal::Err, slot.kind, slot.refusal});
                continue;
            }
            // Kept as the project names it, so that saving loses nothing of it.
            SoundSource kept = SoundSource::wav(named.file);
            kept.bankSound = named.bankSound;
            kept.edits = named.edits;
            reading.table.appendMissing(std::move(kept), {slot.refusal, slot.kind});
            reading.missing.push_back({named.file, Refusal::Err, slot.kind, slot.refusal});
        }
        if (!reading.trimsPastEnd.empty()) {
            reading.table = SlotTable{};
            reading.missing.clear();
        }
    } catch (...) {
        reading.failure = std::current_exception();
        reading.table = SlotTable{};
    }
    reading.diagText = diag.str();
    return reading;
}

} // namespace zelk::app
