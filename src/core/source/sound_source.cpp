/*
 * Makes sources for WAV files and bank sounds, and turns them into samples. workingSoundOf decodes
 * the codes when a source holds them and loads the file otherwise; editedSound then applies the
 * edits that editsTakenBy lets through. soundsOfBank reads a bank once and gives each source its
 * own codes, so decoding them later does not touch the bank file.
 */
#include "source/sound_source.hpp"

#include "audio/sound_loader.hpp"
#include "bank/bank_reader.hpp"
#include "shaping/apply_edits.hpp"
#include "zelklib/codec_tables.hpp"

#include <cstdio>

namespace zelk {

SoundSource SoundSource::wav(std::string path) {
    SoundSource source;
    source.file = std::move(path);
    return source;
}

SoundSource SoundSource::fromBank(std::string bankPath, int number,
                                  std::vector<std::uint8_t> codes) {
    SoundSource source;
    source.file = std::move(bankPath);
    source.bankSound = number;
    source.codes = std::make_shared<const std::vector<std::uint8_t>>(std::move(codes));
    return source;
}

std::string SoundSource::shownPath() const {
    // By its number, not its codes: a bank's sound whose bank is missing has none.
    return shownPathOf(file, bankSound);
}

std::string shownPathOf(const std::string& file, int bankSound) {
    if (bankSound < 0) {
        return file;
    }
    char number[16];
    // Pads to two digits: 7 gives " #07" and 123 gives " #123". Even the largest int fits the 16
    // bytes.
    std::snprintf(number, sizeof number, " #%02d", bankSound);
    return file + number;
}

shaping::SoundEdits bankSoundEdits(const shaping::SoundEdits& edits) {
    // Starts from empty edits and copies the trim in, so a field added to SoundEdits later stays
    // out of bank sounds unless it is named here.
    shaping::SoundEdits trimOnly;
    trimOnly.trimStart = edits.trimStart;
    trimOnly.trimEnd = edits.trimEnd;
    return trimOnly;
}

shaping::SoundEdits editsTakenBy(const SoundSource& source, const shaping::SoundEdits& edits) {
    return source.isBankSound() ? bankSoundEdits(edits) : edits;
}

std::optional<SoundFingerprint> fingerprintOf(const SoundSource& source) {
    if (source.isBankSound()) {
        return fingerprintOf(*source.codes);
    }
    // isBankSound is false for a bank sound without its codes, so only the number still tells it
    // from a WAV file.
    if (source.bankSound >= 0) {
        return source.recordedFingerprint;
    }
    return std::nullopt;
}

Sound workingSoundOf(const SoundSource& source) {
    if (!source.isBankSound()) {
        return loadWorkingSound(source.file);
    }
    Sound sound;
    sound.samples = zelklib::ulaw::decodeCodes(*source.codes);
    return sound;
}

// Cutting a bank sound's decoded samples is decoding its cut codes: each code decodes on its own.
Sound editedSound(const Sound& working, const SoundSource& source) {
    if (source.edits.isEmpty()) {
        return working;
    }
    return shaping::applyEdits(working, editsTakenBy(source, source.edits));
}

Sound editedSound(const Sound& working, const SoundSource& source, std::vector<bool>& fullScale) {
    // No shortcut for empty edits here, unlike the overload above: applyEdits is what receives
    // `fullScale`.
    return shaping::applyEdits(working, editsTakenBy(source, source.edits), fullScale);
}

std::vector<SoundSource> soundsOfBank(const std::string& path) {
    const bank::BankContents contents = bank::readBankFile(path);
    std::vector<SoundSource> sounds;
    sounds.reserve(contents.sounds.size());
    for (const bank::SoundEntry& entry : contents.sounds) {
        std::vector<std::uint8_t> codes(static_cast<std::size_t>(entry.length));
        for (std::size_t k = 0; k < codes.size(); ++k) {
            // entry.start counts from the beginning of the code array that all the bank's sounds
            // share.
            codes[k] = contents.codes[static_cast<std::size_t>(entry.start) + k];
        }
        sounds.push_back(SoundSource::fromBank(path, entry.number, std::move(codes)));
    }
    return sounds;
}

} // namespace zelk
