#include "project_inputs.hpp"

#include "limits.hpp"
#include "parallel.hpp"

#include <sstream>
#include <utility>

namespace zelk::cli {
std::vector<project::SlotCheck> checkSlots(const project::Project& project,
                                           const std::string& projectPath,
                                           const CoreFunctions& core) {
    std::vector<project::SlotCheck> checks(project.filledSlots.size());
    forEachInParallel(project.filledSlots.size(), [&](std::size_t i) {
        checks[i] = project::checkSlot(project.filledSlots[i], i, projectPath, core.checkFile);
    });
    return checks;
}

CheckedInputs checkProject(const project::Project& project, const std::string& projectPath,
                           const CoreFunctions& core, std::ostream& diag) {
    std::vector<project::SlotCheck> checks = checkSlots(project, projectPath, core);
    CheckedInputs checked;
    std::int64_t total = 0;
    for (project::SlotCheck& check : checks) {
        diag << check.diagnostics;
        if (!check.refusal.empty()) {
            checked.refusals.push_back(std::move(check.refusal));
            continue;
        }
        total += check.frames;
        checked.sources.push_back(std::move(check.source));
        checked.working.push_back(std::move(check.working));
    }
    if (checked.refusals.empty() && total > FRAME_NUM_MAX) {
        checked.refusals.push_back(projectPath +
                                   ": too long in all: the sounds together must fit in 50 seconds");
    }
    return checked;
}

} // namespace zelk::cli
