// Applying a slot's edits to its working sound. Every sample of the result is defined exactly,
// so that the window, the command line and a test all get the same numbers:
//   1. trim: keep frames [start, end) (clipped to the sound);
//   2. remove DC: subtract m = round(sum / n) of the kept frames;
//   3. stretch: with a ratio r other than exactly 1, the kept frames are compressed (or expanded)
//      in time with their pitch kept, to round(n · r) frames (shaping/time_stretch.hpp);
//   4. level: multiply by g = 10^(G/20), or by g = 10^(N/20) · 32767 / peak where peak is the
//      largest magnitude after step 2 (nothing when the sound is silent), each frame round(x·g);
//   5. fades: fi = round(ms · 24) frames (at most n); frame k < fi becomes round(x[k] · k / fi),
//      then the fade-out the same from the end, round(x[n−1−k] · k / fo).
// round is half away from zero, in double precision, in the order written; every step limits
// to −32,768 … 32,767. With no edit the sound comes back bit for bit. A bank's sound takes only
// the trim, on its codes (trimmedCodes), never anything that would encode it again.
#pragma once

#include "audio/sound.hpp"
#include "shaping/sound_edits.hpp"

#include <cstdint>
#include <vector>

namespace zelk::shaping {

/// The frames a trim keeps of a sound of `frames` frames: [start, end) with end clipped to the
/// sound and start to end, so that a trim set for a longer sound keeps what is left of it.
struct KeptFrames {
    std::int64_t start = 0;
    std::int64_t end = 0;

    std::int64_t count() const { return end - start; }
};
KeptFrames keptFrames(std::int64_t frames, const SoundEdits& edits);

/// The edited length of a sound of `frames` frames, without computing any sample: the kept
/// frames, stretched.
std::int64_t editedFrameCount(std::int64_t frames, const SoundEdits& edits);

/// The working sound `working` with `edits` applied, before the export's gain.
Sound applyEdits(const Sound& working, const SoundEdits& edits);

/// The same, with `fullScale` set to one flag per frame of the result: whether the frame stood
/// at full scale after any step, as read or limited there. A fade after a limiting gain lowers
/// the flattened tops without rounding them again, so the last step alone would hide them.
Sound applyEdits(const Sound& working, const SoundEdits& edits, std::vector<bool>& fullScale);

/// The codes of a bank's sound that `edits`' trim keeps; the other edits do not apply to codes.
std::vector<std::uint8_t> trimmedCodes(const std::vector<std::uint8_t>& codes,
                                       const SoundEdits& edits);

/// Frames a fade of `ms` milliseconds spans, round(ms · 24), before it is limited to the sound.
std::int64_t fadeFrames(double ms);

} // namespace zelk::shaping
