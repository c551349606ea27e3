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
        const project::FileCheck check = [&load](const std::string& file, std::ostream& out,
                                                 Sound* decoded) {
            return checkFile(file, out, decoded, load);
        };
        std::vector<project::SlotCheck> checks;
        std::int64_t total = 0;
        for (std::size_t i = 0; i < read.filledSlots.size(); ++i) {
            project::SlotCheck slot = project::checkSlot(read.filledSlots[i], i, path, check, load);
            // The list needs the lengths only; the pipeline keeps the sound itself.
            slot.working = Sound{};
            diag << slot.diagnostics;
            if (!slot.ok()) {
                reading.refused.push_back(
                    {read.filledSlots[i].file, Refusal::Err, slot.kind, slot.refusal});
            }
            total += slot.frames;
            checks.push_back(std::move(slot));
        }
        if (!reading.refused.empty()) {
            reading.diagText = diag.str();
            return reading;
        }
        if (total > FRAME_NUM_MAX) {
            reading.tooLong = true;
            reading.diagText = diag.str();
            return reading;
        }
        for (project::SlotCheck& slot : checks) {
            reading.table.append(std::move(slot.source), secondsText(slot.frames),
                                 slot.uneditedFrames);
        }
    } catch (...) {
        reading.failure = std::current_exception();
        reading.table = SlotTable{};
    }
    reading.diagText = diag.str();
    return reading;
}

} // namespace zelk::app
