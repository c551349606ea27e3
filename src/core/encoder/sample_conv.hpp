// The sample-bank encoder under its long-standing names: WAV files in, one MIDI file out.
// Both entry points are thin: the bank is made by buildBank (bank_build) and saved by
// exportBank (bank_export), the steps the window and `build` take themselves.
#pragma once

#include "audio/sound.hpp"
#include "encoder/bank_build.hpp"
#include "encoder/bank_export.hpp"
#include "encoder/bank_writer.hpp"

#include <iostream>
#include <string>
#include <vector>

namespace zelk {

/// Diagnostic lines go to the stream given at construction. Every failure is thrown as
/// zelk::Error and nothing is caught here; when anything fails no file is written.
class SampleConv {
  public:
    /// A caller that has decoded the very same files an instant before may hand them over
    /// through `loader` rather than decode twice.
    explicit SampleConv(std::ostream& diag = std::cout, SoundLoader loader = {});

    /// exportBank of a list of WAV files; returns the sound table of the saved bank.
    SoundTable combineSound(const std::vector<std::string>& file_list,
                            const std::string& output_file_path, bool isOutReset, bool isOutPlay,
                            bool isApplyGain);

    /// Saves the bank of `input_song`, sounds already laid one after the other as `table`
    /// places them (bankBytesOf).
    void sampleConversion(const Sound& input_song, int song_number, const SoundTable& table,
                          const std::string& out_file, bool isOutReset, bool isOutPlay);

  private:
    std::ostream& diag_;
    SoundLoader loader_;
};

} // namespace zelk
