/*
 * Checks a project's slots in parallel, then walks the results in slot order and sorts them into
 * refusals and usable inputs. The judgement on the total length needs all the slot results at
 * once, so it runs between the two passes.
 */
#include "project_inputs.hpp"

#include "intake/past_the_total_text.hpp"
#include "parallel.hpp"
#include "project/slots_past_the_total.hpp"

#include <sstream>
#include <utility>

namespace zelk::cli {
std::vector<project::SlotCheck> checkSlots(const project::Project& project,
                                           const std::string& projectPath,
                                           const CoreFunctions& core) {
    std::vector<project::SlotCheck> checks(project.filledSlots.size());
    // Each call writes only element i of a vector sized beforehand, so the results keep slot order
    // whatever order the calls finish in.
    forEachInParallel(project.filledSlots.size(), [&](std::size_t i) {
        checks[i] = project::checkSlot(project.filledSlots[i], i, projectPath, core.checkFile);
    });
    return checks;
}

CheckedInputs checkProject(const project::Project& project, const std::string& projectPath,
                           const CoreFunctions& core, std::ostream& diag) {
    std::vector<project::SlotCheck> checks = checkSlots(project, projectPath, core);
    // Computed before the loop below, which moves strings and sounds out of `checks`.
    const std::vector<bool> pastTheTotal = project::slotsPastTheTotal(checks, project.filledSlots);
    CheckedInputs checked;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        project::SlotCheck& check = checks[i];
        diag << check.diagnostics;
        if (!check.refusal.empty()) {
            checked.refusals.push_back(std::move(check.refusal));
            continue;
        }
        if (pastTheTotal[i]) {
            checked.refusals.push_back(projectPath + ": slot " + std::to_string(i) + ": " +
                                       pastTheTotalText(project.filledSlots[i].file, check.frames));
            continue;
        }
        // Both lists grow together, one entry per accepted slot, so after a refused slot their
        // indices no longer equal slot numbers.
        checked.sources.push_back(std::move(check.source));
        checked.working.push_back(std::move(check.working));
    }
    return checked;
}

} // namespace zelk::cli
