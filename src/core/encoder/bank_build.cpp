#include "encoder/bank_build.hpp"

#include "audio/sound_loader.hpp"
#include "encoder/bank_writer.hpp"
#include "error.hpp"
#include "limits.hpp"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>

namespace zelk {

namespace {

// Bytes per sample of the working format, as the diagnostic lines give it.
constexpr int kSampleWidthBytes = 2;

/// The refusal of a sound that takes the bank past its length. The intake measured every file,
/// so this happens only when a file has grown since it was added. A list of WAV files alone and
/// a list holding a bank's sounds word it differently, as they always have: both texts are what
/// the window and `build` show today.
Error noLongerFits(const SoundSource& source, bool listHoldsBankSounds) {
    if (listHoldsBankSounds) {
        return Error(ErrorKind::TooLong,
                     source.shownPath() + ": the sounds up to this one take more than " +
                         std::to_string(SECOND_MAX) + " seconds; nothing was written");
    }
    return Error(ErrorKind::TooLong,
                 source.file + ": no longer fits: with the sounds before it the bank would pass " +
                     std::to_string(SECOND_MAX) +
                     " seconds (has the file changed since it was added?); nothing was written");
}

} // namespace

Sound exportedSound(const std::string& path, bool isApplyGain, const SoundLoader& loader) {
    Sound sound = loader ? loader(path) : loadWorkingSound(path);
    if (isApplyGain) {
        applyGain(sound, kExportGainDb);
    }
    return sound;
}

Sound exportedSound(const SoundSource& source, bool isApplyGain, const SoundLoader& loader) {
    // A bank sound's decoded samples encode back to its very codes, as long as nothing changes
    // them on the way: no gain for them, whatever the option says, and no edit but the trim.
    if (source.isBankSound()) {
        return editedSound(workingSoundOf(source), source);
    }
    if (source.edits.isEmpty()) {
        return exportedSound(source.file, isApplyGain, loader);
    }
    // The edits come before the export's own gain.
    return exportedSound(source.file, isApplyGain, [&](const std::string& path) {
        return editedSound(loader ? loader(path) : loadWorkingSound(path), source);
    });
}

BankBuild buildBank(const std::vector<SoundSource>& sources, const BankOptions& options,
                    std::ostream& diag, const SoundLoader& loader) {
    const bool listHoldsBankSounds = std::any_of(
        sources.begin(), sources.end(), [](const SoundSource& s) { return s.isBankSound(); });
    BankBuild build;
    Sound combined;
    // Room for a whole bank up front: growing by doubling would copy and fault in the samples
    // several times over.
    combined.samples.reserve(static_cast<std::size_t>(FRAME_NUM_MAX));
    for (const SoundSource& source : sources) {
        const Sound sound = exportedSound(source, options.isApplyGain, loader);
        const std::int64_t start = build.table.totalFrames();
        const std::int64_t n = sound.frameCount();
        if (start + n > FRAME_NUM_MAX) {
            // No later file is worth decoding, and nothing is written.
            diag << "ERROR:Frame number is too big.\n" << std::flush;
            throw noLongerFits(source, listHoldsBankSounds);
        }
        build.table.starts.push_back(start);
        build.table.lengths.push_back(n);
        combined.samples.insert(combined.samples.end(), sound.samples.begin(), sound.samples.end());
    }
    build.bytes = bankBytesOf(combined, static_cast<int>(sources.size()), build.table,
                              options.isOutReset, options.isOutPlay, diag);
    return build;
}

std::vector<std::uint8_t> bankBytesOf(const Sound& combined, int soundCount,
                                      const SoundTable& table, bool isOutReset, bool isOutPlay,
                                      std::ostream& diag) {
    const std::int64_t frames = combined.frameCount();
    const double seconds = static_cast<double>(frames) / SAMPLE_RATE;
    // The numbers are formatted here, apart from any locale of the C library or of the stream
    // (a GUI toolkit may set one from the environment; a decimal comma would change a line).
    char seconds_text[64];
    const auto end = std::to_chars(seconds_text, seconds_text + sizeof seconds_text, seconds,
                                   std::chars_format::fixed, 6)
                         .ptr;
    diag << "[Output]\n"
         << "raw_byte:" << std::to_string(combined.samples.size() * sizeof(std::int16_t)) << " \n"
         << "frame_count:" << std::to_string(frames) << " \n"
         << "time:" << std::string_view(seconds_text, end) << '\n'
         << "sample_late:" << std::to_string(SAMPLE_RATE) << '\n'
         << "bit:" << std::to_string(kSampleWidthBytes) << '\n'
         << "ch:" << std::to_string(1) << "\n\n"
         << std::flush;

    const auto samples =
        std::span<const std::int16_t>(combined.samples).first(static_cast<std::size_t>(frames));
    return buildBankFile(samples, soundCount, table.starts, table.lengths, isOutReset, isOutPlay);
}

} // namespace zelk
