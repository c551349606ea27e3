/*
 * Joins sounds taken from WAV files and from existing banks into one bank. A list of WAV files
 * alone goes to combineSound; otherwise the sounds are loaded in turn and laid end to end here,
 * with their starts and lengths recorded, before sampleConversion gets the joined samples.
 */
#include "encoder/sample_conv.hpp"
#include "error.hpp"
#include "limits.hpp"

namespace zelk {

Sound exportedSound(const SoundSource& source, bool isApplyGain, const SoundLoader& loader) {
    // A bank sound's decoded samples encode back to its very codes, as long as nothing changes
    // them on the way: no gain for them, whatever the option says.
    if (source.isBankSound()) {
        return workingSoundOf(source);
    }
    return exportedSound(source.file, isApplyGain, loader);
}

void SampleConv::combineSources(const std::vector<SoundSource>& sources,
                                const std::string& output_file_path, bool isOutReset,
                                bool isOutPlay, bool isApplyGain) {
    std::vector<std::string> wavFiles;
    wavFiles.reserve(sources.size());
    for (const SoundSource& source : sources) {
        if (!source.isBankSound()) {
            wavFiles.push_back(source.file);
        }
    }
    // Equal sizes mean that no bank sound was passed over; an empty list also takes this path.
    if (wavFiles.size() == sources.size()) {
        combineSound(wavFiles, output_file_path, isOutReset, isOutPlay, isApplyGain);
        return;
    }

    refuseOutputAmongInputs(output_file_path, wavFiles);
    // These members outlive the call, so totals and entries from an earlier run must go first.
    total_sample_num = 0;
    start_addr_list.clear();
    sample_num_list.clear();
    Sound combined_sound;
    combined_sound.samples.reserve(static_cast<std::size_t>(FRAME_NUM_MAX));
    for (const SoundSource& source : sources) {
        const Sound sound = exportedSound(source, isApplyGain, loader_);
        const std::int64_t n = sound.frameCount();
        // Tested before anything is recorded or appended; a total of exactly FRAME_NUM_MAX still
        // fits.
        if (total_sample_num + n > FRAME_NUM_MAX) {
            diag_ << "ERROR:Frame number is too big.\n";
            throw Error(ErrorKind::TooLong,
                        source.shownPath() + ": the sounds up to this one take more than " +
                            std::to_string(SECOND_MAX) + " seconds; nothing was written");
        }
        // The start is the total before this sound is added: lengths 100 and 50 give starts 0 and
        // 100.
        start_addr_list.push_back(total_sample_num);
        sample_num_list.push_back(n);
        total_sample_num += n;
        combined_sound.samples.insert(combined_sound.samples.end(), sound.samples.begin(),
                                      sound.samples.end());
    }
    sampleConversion(combined_sound, static_cast<int>(sources.size()), output_file_path, isOutReset,
                     isOutPlay);
}

} // namespace zelk
