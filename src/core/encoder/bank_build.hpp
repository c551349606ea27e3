// Making a bank: the sounds of a list, each in the working format, laid one after the other
// into one bank file held in memory, with the table of where each sound lies. Nothing is saved
// here: the export saves the bytes (bank_export), the send dialog sends them.
//
// Frame counts, starts and lengths count frames of the working format (24,000 Hz, one
// channel), from 0 at the first sample of the bank; sounds are numbered from 0 in list order.
#pragma once

#include "audio/sound.hpp"
#include "audio/sound_loader.hpp"
#include "source/sound_source.hpp"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zelk {

/// The lowering that the gain option applies, in dB.
inline constexpr double kExportGainDb = -5.0;

/// One sound as the export lays it into the bank: the file in the working format, lowered by
/// kExportGainDb when `isApplyGain` is on. The export and the preview both take this road, so
/// what a user hears beforehand is what the file carries.
Sound exportedSound(const std::string& path, bool isApplyGain, const SoundLoader& loader = {});

/// The same for any slot's source, with the slot's edits before the gain: a WAV file as above;
/// a sound taken from a bank decoded from its codes (trimmed as set) with no gain, so that it
/// encodes back to the very same codes.
Sound exportedSound(const SoundSource& source, bool isApplyGain, const SoundLoader& loader = {});

/// The three options of a bank, as the window's check boxes and the command line set them.
struct BankOptions {
    bool isOutReset = true;  ///< the reset message before the sample data
    bool isOutPlay = true;   ///< a play command for every sound after the settings
    bool isApplyGain = true; ///< WAV files lowered by kExportGainDb (bank sounds never are)
};

/// Where every sound lies in the bank, one entry per sound in list order.
struct SoundTable {
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> lengths;

    std::int64_t totalFrames() const { return starts.empty() ? 0 : starts.back() + lengths.back(); }
};

struct BankBuild {
    std::vector<std::uint8_t> bytes; ///< the complete bank file
    SoundTable table;
};

/// The bank of `sources` with `options`: WAV files read through `loader` (loadWorkingSound by
/// default) and lowered as chosen, a bank's sounds with their codes exactly as read. Diagnostic
/// lines go to `diag`. The first file that cannot be read, or that no longer fits into the
/// bank, ends the making with a zelk::Error naming it; later files are not read.
BankBuild buildBank(const std::vector<SoundSource>& sources, const BankOptions& options,
                    std::ostream& diag, const SoundLoader& loader = {});

/// The bank file of sounds already laid one after the other in `combined`, as `table` places
/// them: the diagnostic lines that describe the whole sound go to `diag` first, then the
/// writer lays out the file. Throws zelk::Error when `table` holds no entry for some sound
/// number below `soundCount`.
std::vector<std::uint8_t> bankBytesOf(const Sound& combined, int soundCount,
                                      const SoundTable& table, bool isOutReset, bool isOutPlay,
                                      std::ostream& diag);

} // namespace zelk
