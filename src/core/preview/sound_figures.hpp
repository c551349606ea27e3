// The figures of one sound that the window, `build` and `info` all show: how loud it is, how
// many of its samples are clipped and how much noise the 7-bit compression adds.
//
// Samples are signed 16-bit values of the working format (24,000 Hz, one channel). Full scale
// is 32,768: a sample of −32,768 has a peak of 0 dBFS, one of 32,767 about −0.0003 dBFS.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelk::preview {

/// A sample at either end of the 16-bit range: where a file, the resampler or a gain has run
/// out of headroom, the sample sticks there.
inline bool isFullScale(std::int16_t sample) {
    return sample == INT16_MIN || sample == INT16_MAX;
}

struct SoundFigures {
    std::int64_t frames = 0;
    /// The largest magnitude, 0 … 32,768.
    int peak = 0;
    /// 20·log10(peak / 32,768); minus infinity for a silent or empty sound.
    double peakDbfs = 0.0;
    std::int64_t clippedSamples = 0;
    /// Signal-to-noise ratio of the held sound against the converted one, in dB: plus infinity
    /// when they are equal; nothing for a silent sound or when no held sound was given.
    std::optional<double> snrDb;
    /// The highest momentary loudness (loudness/momentary_loudness.hpp) of the sound before the
    /// export's gain; nothing when too quiet to measure. Filled in by the preview, not here.
    std::optional<double> loudnessLufs;
};

/// The figures of one sound.
///  - `sound`: the sound whose level is reported: a converted sound with the gain as chosen, or
///    a sound read back from a bank.
///  - `held`: what the synthesizer will hold for `sound` (its codes decoded), as many samples;
///    empty when not known, and then there is no signal-to-noise ratio.
///  - `clipSource`: where clipped samples are counted. A gain of −5 dB lowers a clipped sound's
///    flattened tops below full scale without undoing them, so a caller that applied it passes
///    the sound from before the gain; empty means `sound` itself.
SoundFigures soundFigures(std::span<const std::int16_t> sound,
                          std::span<const std::int16_t> held = {},
                          std::span<const std::int16_t> clipSource = {});

/// The samples some stage had to limit to full scale: flagged in `limitedBefore` (the file and
/// the edits, one flag per sample; empty for none), or at full scale before or after the
/// export's gain (`beforeGain`, `afterGain`, as many samples). Whatever a later step did to a
/// flattened top, the distortion stays, so it is counted once it has happened.
std::int64_t clippedSamples(const std::vector<bool>& limitedBefore,
                            std::span<const std::int16_t> beforeGain,
                            std::span<const std::int16_t> afterGain);

} // namespace zelk::preview
