// Conversion of decoded audio to the working format: 24,000 Hz, then one channel (mean of the
// channels), then signed 16-bit, with no gain. Counts are in frames.
#pragma once

#include <cstdint>
#include <sndfile.h>
#include <string>
#include <vector>

namespace zelk {

/// Frames that `frames` frames at `rate` Hz become at 24,000 Hz: frames × 24000 / rate,
/// rounded half up, in exact integer arithmetic. Intake, export and the header probe all use
/// this count.
std::int64_t convertedFrameCount(std::int64_t frames, int rate);

/// Reads every frame left in `file` (opened with `info`, whose rate and channel count are
/// plausible) and converts it to the working format. A file already in the working format
/// passes through bit for bit. The result has convertedFrameCount(framesRead, rate) frames;
/// `framesRead` is what the decoder gave, which a damaged header may overstate. Throws
/// zelk::Error naming `path` when the resampler fails or the sound grows past what any bank
/// could take even once trimmed.
std::vector<std::int16_t> decodeToWorkingFormat(SNDFILE* file, const SF_INFO& info,
                                                const std::string& path, std::int64_t& framesRead);

} // namespace zelk
