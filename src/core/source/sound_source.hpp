// Where one sound of a bank being made comes from: a WAV file, read anew at every export, or
// one sound of an existing bank file, whose 7-bit codes were read once and travel unchanged.
//
// Frame counts are frames of the working format (24,000 Hz, one channel); bank sounds count
// from 0 in their bank; codes are offset codes 0 … 127 with 64 the zero level.
#pragma once

#include "audio/sound.hpp"
#include "shaping/sound_edits.hpp"
#include "source/sound_fingerprint.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

struct SoundSource {
    /// The WAV file, or the bank file the sound was taken from, as the user named it.
    std::string file;
    /// The sound's number in that bank; -1 for a WAV file.
    int bankSound = -1;
    /// The sound's codes exactly as the bank held them; null for a WAV file. Shared, so that
    /// copies of a slot (undo steps, the export's list) cost no memory of their own.
    std::shared_ptr<const std::vector<std::uint8_t>> codes;
    /// How the slot shapes the sound; the source itself never changes. A bank sound takes only
    /// the trim (its codes are cut, never encoded again).
    shaping::SoundEdits edits;
    /// A bank sound's fingerprint as a project recorded it, for a sound whose codes are not at
    /// hand (its bank missing, or changed since): saving the slot again keeps it. A sound with
    /// its codes is known by them instead (see fingerprintOf).
    std::optional<SoundFingerprint> recordedFingerprint;

    static SoundSource wav(std::string path);
    static SoundSource fromBank(std::string bankPath, int number, std::vector<std::uint8_t> codes);

    bool isBankSound() const { return codes != nullptr; }
    /// What the list's path cell shows: the WAV path, or the bank's path and " #NN".
    std::string shownPath() const;

    // The recorded fingerprint is left out: it says what the sound was, not which sound it is.
    friend bool operator==(const SoundSource& a, const SoundSource& b) {
        return a.file == b.file && a.bankSound == b.bankSound && a.edits == b.edits &&
               (a.codes == b.codes || (a.codes && b.codes && *a.codes == *b.codes));
    }
};

/// A bank sound's fingerprint: of its codes when it has them, else the recorded one; none for a
/// WAV file or a bank sound recorded without one.
std::optional<SoundFingerprint> fingerprintOf(const SoundSource& source);

/// What a bank's sound takes of `edits`: its trim only, since its codes are cut, never encoded
/// again.
shaping::SoundEdits bankSoundEdits(const shaping::SoundEdits& edits);

/// What a slot holding `source` takes of `edits`: all of them for a sound file, the trim only
/// for a bank's sound.
shaping::SoundEdits editsTakenBy(const SoundSource& source, const shaping::SoundEdits& edits);

/// How a sound is named to the user: the sound file's path, or the bank's path and " #NN",
/// the sound's number in it (`bankSound` -1 for a sound file).
std::string shownPathOf(const std::string& file, int bankSound);

/// The sound in the working format as the synthesizer will get it, before any gain: a WAV
/// file through loadWorkingSound, a bank sound by decoding its codes. Encoding the decoded
/// samples gives back every code unchanged, so a bank sound can go through the encoder as it is.
/// Throws zelk::Error naming the file when a WAV file cannot be read.
Sound workingSoundOf(const SoundSource& source);

/// The slot's sound: `working` (what workingSoundOf gives for `source`) with the slot's edits,
/// before the export's gain; only the trim for a bank sound, so that it keeps its very codes.
Sound editedSound(const Sound& working, const SoundSource& source);
/// The same, with one flag per frame of the result in `fullScale`: whether a step (the file as
/// read, or an edit) left it at full scale.
Sound editedSound(const Sound& working, const SoundSource& source, std::vector<bool>& fullScale);

/// Every sound of the bank file at `path`, in sound-number order, as sources that hold their
/// codes. Throws zelk::Error (naming the file and the fault) when the file is not a bank.
std::vector<SoundSource> soundsOfBank(const std::string& path);

} // namespace zelk
