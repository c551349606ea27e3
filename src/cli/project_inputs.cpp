#include "project_inputs.hpp"

#include "audio/wav_loader.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "limits.hpp"
#include "parallel.hpp"
#include "shaping/apply_edits.hpp"

#include <sstream>
#include <utility>

namespace zelk::cli {
namespace {

void checkWav(const project::Slot& slot, const CoreFunctions& core, SlotCheck& check) {
    std::ostringstream diag;
    const CheckResult result = core.checkFile(slot.file, diag, &check.working);
    check.diagnostics = diag.str();
    if (result.status == CheckStatus::TooLong && slot.edits.isTrimmed()) {
        // Longer than a bank as a whole, but the project keeps only a part of it.
        check.working = loadWorkingSound(slot.file);
    } else if (!result.ok()) {
        check.refusal = refusalLine(slot.file, result);
        return;
    }
    check.source = SoundSource::wav(slot.file);
}

void checkBankSound(const project::Slot& slot, SlotCheck& check) {
    std::vector<SoundSource> sounds = soundsOfBank(slot.file);
    if (static_cast<std::size_t>(slot.bankSound) >= sounds.size()) {
        check.refusal = slot.file + ": the bank has no sound " + std::to_string(slot.bankSound) +
                        " (it holds " + std::to_string(sounds.size()) + ")";
        return;
    }
    check.source = std::move(sounds[static_cast<std::size_t>(slot.bankSound)]);
}

} // namespace

std::vector<SlotCheck> checkSlots(const project::Project& project, const std::string& projectPath,
                                  const CoreFunctions& core) {
    std::vector<SlotCheck> checks(project.slots.size());
    forEachInParallel(project.slots.size(), [&](std::size_t i) {
        const project::Slot& slot = project.slots[i];
        SlotCheck& check = checks[i];
        try {
            if (slot.isBankSound()) {
                checkBankSound(slot, check);
            } else {
                checkWav(slot, core, check);
            }
            if (!check.refusal.empty()) {
                return;
            }
            const std::int64_t unedited =
                slot.isBankSound() ? static_cast<std::int64_t>(check.source.codes->size())
                                   : check.working.frameCount();
            check.uneditedFrames = unedited;
            project::checkTrimFits(slot, unedited, projectPath, i);
            check.source.edits = slot.edits;
            check.frames = shaping::editedFrameCount(unedited, slot.edits);
        } catch (const Error& e) {
            check.refusal = e.what();
        }
    });
    return checks;
}

CheckedInputs checkProject(const project::Project& project, const std::string& projectPath,
                           const CoreFunctions& core, std::ostream& diag) {
    std::vector<SlotCheck> checks = checkSlots(project, projectPath, core);
    CheckedInputs checked;
    std::int64_t total = 0;
    for (SlotCheck& check : checks) {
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
