/*
 * Forwards to the shared bank steps: combineSound wraps each path as a WAV source for exportBank,
 * while sampleConversion encodes samples that are already joined and saves the bytes.
 */
#include "encoder/sample_conv.hpp"

#include "file/atomic_file.hpp"

#include <utility>

namespace zelk {

// The stream is held by reference and must outlive this object.
SampleConv::SampleConv(std::ostream& diag, SoundLoader loader)
    : diag_(diag), loader_(std::move(loader)) {}

SoundTable SampleConv::combineSound(const std::vector<std::string>& file_list,
                                    const std::string& output_file_path, bool isOutReset,
                                    bool isOutPlay, bool isApplyGain) {
    std::vector<SoundSource> sources;
    sources.reserve(file_list.size());
    for (const std::string& path : file_list) {
        sources.push_back(SoundSource::wav(path));
    }
    return exportBank(output_file_path, sources, {isOutReset, isOutPlay, isApplyGain}, diag_,
                      loader_)
        .table;
}

void SampleConv::sampleConversion(const Sound& input_song, int song_number, const SoundTable& table,
                                  const std::string& out_file, bool isOutReset, bool isOutPlay) {
    // The bytes are complete before saving starts, so a throw from bankBytesOf leaves out_file
    // untouched.
    saveFileAtomically(out_file,
                       bankBytesOf(input_song, song_number, table, isOutReset, isOutPlay, diag_));
}

} // namespace zelk
