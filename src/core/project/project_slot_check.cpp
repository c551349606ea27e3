#include "project/project_slot_check.hpp"

#include "shaping/apply_edits.hpp"

#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace zelk::project {
namespace {

void refuse(SlotCheck& check, const std::string& path, const CheckResult& result) {
    // The check's own texts and the decoder's name the file already. A sound the project names
    // that is not there is not found, whatever the reader would have made of it.
    if (result.kind == ErrorKind::NotFound) {
        check.refusal = path + ": not found";
    } else if (result.message.empty()) {
        check.refusal = path + ": unsupported file";
    } else if (result.message.find(path) == std::string::npos) {
        check.refusal = path + ": " + result.message;
    } else {
        check.refusal = result.message;
    }
    check.kind = result.kind;
}

void checkWav(const Slot& slot, const FileCheck& checkFile, const SoundLoader& load,
              SlotCheck& check) {
    std::ostringstream diag;
    const CheckResult result = checkFile ? checkFile(slot.file, diag, &check.working)
                                         : zelk::checkFile(slot.file, diag, &check.working, load);
    check.diagnostics = diag.str();
    if (result.status == CheckStatus::TooLong && slot.edits.isTrimmed()) {
        // Longer than a bank as a whole, but the slot keeps only a part of it.
        check.working = load ? load(slot.file) : loadWorkingSound(slot.file);
    } else if (!result.ok()) {
        refuse(check, slot.file, result);
        return;
    }
    check.source = SoundSource::wav(slot.file);
}

void refuseNumber(const Slot& slot, std::size_t held, SlotCheck& check) {
    check.refusal = slot.file + ": the bank has no sound " + std::to_string(slot.bankSound) +
                    " (it holds " + std::to_string(held) + ")";
    check.kind = ErrorKind::NotBank;
}

bool isRecordedSound(const SoundSource& sound, const SoundFingerprint& recorded) {
    // The length first: a sound of another length needs no digest to tell it apart.
    return static_cast<std::int64_t>(sound.codes->size()) == recorded.frames &&
           fingerprintOf(*sound.codes) == recorded;
}

/// Where in `sounds` the sound `slot` recorded is now: under its own number when it is still
/// there, else under the first number that holds the very same codes (a bank written again with
/// sounds before it). None when no sound of the bank is the recorded one.
std::optional<std::size_t> placeOfRecordedSound(const std::vector<SoundSource>& sounds,
                                                const Slot& slot) {
    const auto own = static_cast<std::size_t>(slot.bankSound);
    if (own < sounds.size() && isRecordedSound(sounds[own], *slot.fingerprint)) {
        return own;
    }
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        if (k != own && isRecordedSound(sounds[k], *slot.fingerprint)) {
            return k;
        }
    }
    return std::nullopt;
}

void checkBankSound(const Slot& slot, std::size_t index, SlotCheck& check) {
    std::vector<SoundSource> sounds = soundsOfBank(slot.file);
    const auto own = static_cast<std::size_t>(slot.bankSound);
    if (!slot.fingerprint) {
        // An older project names its sounds by number alone.
        if (own >= sounds.size()) {
            refuseNumber(slot, sounds.size(), check);
            return;
        }
        check.source = std::move(sounds[own]);
        return;
    }
    const std::optional<std::size_t> place = placeOfRecordedSound(sounds, slot);
    if (!place && own >= sounds.size()) {
        refuseNumber(slot, sounds.size(), check);
        return;
    }
    if (!place) {
        check.refusal = slot.file + ": sound " + std::to_string(slot.bankSound) +
                        " is not the sound slot " + std::to_string(index) +
                        " was saved with (it has changed since)";
        check.kind = ErrorKind::BankSoundChanged;
        return;
    }
    if (*place != own) {
        check.diagnostics += slot.file + ": the sound of slot " + std::to_string(index) +
                             " is now sound " + std::to_string(*place) + " (it was sound " +
                             std::to_string(slot.bankSound) + ")\n";
    }
    check.source = std::move(sounds[*place]);
}

} // namespace

SlotCheck checkSlot(const Slot& slot, std::size_t index, const std::string& projectPath,
                    const FileCheck& check, const SoundLoader& load) {
    SlotCheck result;
    try {
        if (slot.isBankSound()) {
            checkBankSound(slot, index, result);
        } else {
            checkWav(slot, check, load, result);
        }
        if (!result.ok()) {
            return result;
        }
        result.uneditedFrames = slot.isBankSound()
                                    ? static_cast<std::int64_t>(result.source.codes->size())
                                    : result.working.frameCount();
        checkTrimFits(slot, result.uneditedFrames, projectPath, index);
        result.source.edits = slot.edits;
        result.frames = shaping::editedFrameCount(result.uneditedFrames, slot.edits);
    } catch (const Error& e) {
        result.refusal = e.kind() == ErrorKind::NotFound ? slot.file + ": not found" : e.what();
        result.kind = e.kind();
    }
    return result;
}

} // namespace zelk::project
