#include "preview/sound_preview.hpp"

#include "encoder/bank_build.hpp"
#include "loudness/momentary_loudness.hpp"
#include "zelklib/codec_tables.hpp"

#include <utility>

namespace zelk::preview {

namespace {

SoundPreview assemble(std::vector<std::int16_t> unscaled, std::vector<std::int16_t> converted,
                      const std::vector<bool>& limitedByEdits = {}) {
    SoundPreview preview;
    preview.unscaled = std::move(unscaled);
    preview.converted = std::move(converted);
    preview.codes.resize(preview.converted.size());
    zelklib::ulaw::encodeSamples(preview.converted, preview.codes.data());
    preview.held = zelklib::ulaw::decodeCodes(preview.codes);
    preview.figures = soundFigures(preview.converted, preview.held, preview.unscaled);
    preview.figures.clippedSamples =
        clippedSamples(limitedByEdits, preview.unscaled, preview.converted);
    // As the slot will be written, whatever the export's gain: the figure a match aims at.
    preview.figures.loudnessLufs = loudness::highestMomentaryLoudness(preview.unscaled);
    return preview;
}

} // namespace

SoundPreview previewOf(Sound working, bool isApplyGain) {
    // The export's own step, handed the sound that is already loaded.
    Sound converted =
        exportedSound(std::string(), isApplyGain, [&](const std::string&) { return working; });
    return assemble(std::move(working.samples), std::move(converted.samples));
}

SoundPreview editedPreview(const Sound& working, const SoundSource& source, bool isApplyGain) {
    std::vector<bool> limited;
    Sound edited = editedSound(working, source, limited);
    // The export's own step, handed the sound already edited; a bank's sound takes no gain.
    Sound converted = exportedSound(std::string(), isApplyGain && !source.isBankSound(),
                                    [&](const std::string&) { return edited; });
    return assemble(std::move(edited.samples), std::move(converted.samples), limited);
}

SoundPreview previewSource(const SoundSource& source, bool isApplyGain) {
    return editedPreview(workingSoundOf(source), source, isApplyGain);
}

} // namespace zelk::preview
