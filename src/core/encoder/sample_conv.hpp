#pragma once

#include "audio/sound.hpp"
#include "encoder/sound_source.hpp"

#include <cstdint>
#include <functional>
#include <iostream>
#include <span>
#include <string>
#include <vector>

namespace zelk {

/// The lowering that the gain option applies, in dB.
inline constexpr double kExportGainDb = -5.0;

/// Reads one WAV file of the file list in the working format (loadWorkingSound by default).
using SoundLoader = std::function<Sound(const std::string& path)>;

/// One sound as the export lays it into the bank: the file in the working format, lowered by
/// kExportGainDb when `isApplyGain` is on. The export and the preview both take this road, so
/// what a user hears beforehand is what the file carries.
Sound exportedSound(const std::string& path, bool isApplyGain, const SoundLoader& loader = {});

/// The same for any slot's source: a WAV file as above; a sound taken from a bank decoded from
/// its codes with no gain, so that it encodes back to the very same codes.
Sound exportedSound(const SoundSource& source, bool isApplyGain, const SoundLoader& loader = {});

/// Refuses an `output` that is one of the WAV files it would be made from: the export replaces
/// its output in one step, which would turn that sound into the bank. Files are compared by
/// identity, so another spelling of the path, a symbolic link or a hard link is caught too.
/// A bank whose sounds are in the list is not passed here and may be replaced: its codes were
/// read when it was opened. Throws zelk::Error (ErrorKind::OutputIsInput) naming both files.
void refuseOutputAmongInputs(const std::string& output, const std::vector<std::string>& wavFiles);

/// Lays out the whole bank file in memory. Throws zelk::Error when the sound table holds no
/// entry for some sound number below `song_number`.
std::vector<std::uint8_t> buildBankFile(std::span<const std::int16_t> samples, int song_number,
                                        std::span<const std::int64_t> start_addr_list,
                                        std::span<const std::int64_t> sample_num_list,
                                        bool isOutReset, bool isOutPlay);

/// The sample-bank encoder: WAV files in, one MIDI file out. Holds the sound table of the last
/// export. Diagnostic lines go to the stream given at construction. Every failure is thrown as
/// zelk::Error and nothing is caught here; when anything fails no file is written. An output
/// that is one of the WAV files is refused before anything is read (refuseOutputAmongInputs).
/// The first
/// file that cannot be read, or that no longer fits into the bank, ends the export with an
/// error naming it; later files are not read.
class SampleConv {
  public:
    /// A caller that has decoded the very same files an instant before (the command-line tool,
    /// right after its checks) may hand them over through `loader` rather than decode twice.
    explicit SampleConv(std::ostream& diag = std::cout, SoundLoader loader = {});

    void combineSound(const std::vector<std::string>& file_list,
                      const std::string& output_file_path, bool isOutReset, bool isOutPlay,
                      bool isApplyGain);

    /// As combineSound, for a list that may hold sounds taken from banks: their codes are
    /// written exactly as read, with no gain and no conversion. A list of WAV files only goes
    /// through combineSound itself.
    void combineSources(const std::vector<SoundSource>& sources,
                        const std::string& output_file_path, bool isOutReset, bool isOutPlay,
                        bool isApplyGain);

    void sampleConversion(const Sound& input_song, int song_number, const std::string& out_file,
                          bool isOutReset, bool isOutPlay);

    /// The very file combineSound would write, kept in memory instead (to send it to the
    /// synthesizer straight away): the same steps, the same diagnostic lines, nothing on disk.
    std::vector<std::uint8_t> combineSoundInMemory(const std::vector<std::string>& file_list,
                                                   bool isOutReset, bool isOutPlay,
                                                   bool isApplyGain);
    /// combineSources kept in memory, as combineSoundInMemory.
    std::vector<std::uint8_t> combineSourcesInMemory(const std::vector<SoundSource>& sources,
                                                     bool isOutReset, bool isOutPlay,
                                                     bool isApplyGain);

    // The sound table, filled by combineSound and read by sampleConversion.
    std::int64_t total_sample_num = 0;
    std::vector<std::int64_t> start_addr_list;
    std::vector<std::int64_t> sample_num_list;

  private:
    std::ostream& diag_;
    SoundLoader loader_;
    /// Set by combineSoundInMemory: where sampleConversion leaves the file instead of saving it.
    std::vector<std::uint8_t>* inMemory_ = nullptr;
    template <typename Export> std::vector<std::uint8_t> keptInMemory(const Export& run);
};

} // namespace zelk
