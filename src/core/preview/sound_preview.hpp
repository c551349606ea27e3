// One sound as the synthesizer will hold it, made by the export's own steps: the file in the
// working format, the gain as chosen, the 7-bit codes the export writes for it, and those codes
// decoded as `extract` decodes them. What the window plays and draws is what the file carries.
//
// Samples are signed 16-bit values at 24,000 Hz, one channel; codes are offset codes 0 … 127
// with 64 the zero level, one per sample.
#pragma once

#include "audio/sound.hpp"
#include "preview/sound_figures.hpp"
#include "source/sound_source.hpp"

#include <cstdint>
#include <vector>

namespace zelk::preview {

struct SoundPreview {
    /// The working-format sound before the gain: where the file and the resampler clip.
    std::vector<std::int16_t> unscaled;
    /// The sound the export encodes: `unscaled` with the gain as chosen.
    std::vector<std::int16_t> converted;
    /// The offset codes the export writes for `converted`.
    std::vector<std::uint8_t> codes;
    /// What the synthesizer will hold: `codes` decoded, as `extract` writes them.
    std::vector<std::int16_t> held;
    SoundFigures figures;
};

/// The preview of a WAV file's sound already in the working format (as loadWorkingSound
/// returns it).
SoundPreview previewOf(Sound working, bool isApplyGain);

/// The preview of `source` from its working sound before the edits (as workingSoundOf gives
/// it): the edits applied, and a sample that one of them had to limit counted as clipped even
/// where a later one lowered it.
SoundPreview editedPreview(const Sound& working, const SoundSource& source, bool isApplyGain);

/// The preview of a slot's source, read as the export reads it: a WAV file decoded and the
/// gain as chosen, a sound taken from a bank as its codes stand. Throws zelk::Error naming the
/// file and the reason.
SoundPreview previewSource(const SoundSource& source, bool isApplyGain);

} // namespace zelk::preview
