#include "preview/sound_preview.hpp"

#include "audio/wav_loader.hpp"
#include "bank/bank_reader.hpp"
#include "encoder/sample_conv.hpp"

#include <utility>

namespace zelk::preview {

SoundPreview previewOf(Sound working, bool isApplyGain) {
    SoundPreview preview;
    // The export's own step, handed the sound that is already loaded.
    Sound converted = exportedSound({}, isApplyGain, [&](const std::string&) { return working; });
    preview.unscaled = std::move(working.samples);
    preview.converted = std::move(converted.samples);
    preview.codes.resize(preview.converted.size());
    encodeSamples(preview.converted, preview.codes.data());
    preview.held = bank::decodeCodes(preview.codes);
    preview.figures = soundFigures(preview.converted, preview.held, preview.unscaled);
    return preview;
}

SoundPreview previewFile(const std::string& path, bool isApplyGain) {
    return previewOf(loadWorkingSound(path), isApplyGain);
}

} // namespace zelk::preview
