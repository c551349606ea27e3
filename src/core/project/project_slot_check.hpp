// Checking one slot of a project against the sound it names, as a drop checks a file: a WAV
// file through the intake's check (a file too long for a bank passes when the slot's trim keeps
// less), a bank's sound read from its bank (found by the fingerprint the project recorded under
// whatever number it has now, and refused when no sound of the bank is that sound any more), and
// the slot's trim against the sound's length.
#pragma once

#include "audio/sound.hpp"
#include "audio/sound_loader.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "project/project_file.hpp"
#include "source/sound_source.hpp"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace zelk::project {

struct SlotCheck {
    SoundSource source;                ///< with the slot's edits, when usable
    Sound working;                     ///< a WAV file's working sound, before the edits
    std::int64_t uneditedFrames = 0;   ///< the sound's length before the edits
    std::int64_t frames = 0;           ///< after the edits
    std::string refusal;               ///< why the slot cannot be used, naming the file
    ErrorKind kind = ErrorKind::Other; ///< the refusal's kind, for a front-end's own words
    std::string diagnostics;           ///< the check's diagnostic lines

    bool ok() const { return refusal.empty(); }
};

/// The intake's check of one WAV file (checkFile, or a stand-in of a test).
using FileCheck =
    std::function<CheckResult(const std::string& path, std::ostream& diag, Sound* decoded)>;

/// Checks slot `index` of a project read from `projectPath`. `check` checks a WAV file (when
/// empty, checkFile decoding through `load`); `load` also decodes one that the check found too
/// long for a bank but the trim may keep (loadWorkingSound when empty). Never throws for a
/// fault of the files: it is in `refusal`.
SlotCheck checkSlot(const Slot& slot, std::size_t index, const std::string& projectPath,
                    const FileCheck& check, const SoundLoader& load = {});

} // namespace zelk::project
