// A dropped or named sound file read in one pass: opened once, its header checked against the
// format its name announces, then decoded and converted from that same open file. The intake
// decides on the header's length between the two, without a second look at the file.
#pragma once

#include "audio/sound.hpp"
#include "audio/sound_file.hpp"
#include "audio/sound_formats.hpp"
#include "file/file_stamp.hpp"

#include <cstdint>
#include <string>

namespace zelk {

class CheckedSoundFile {
  public:
    /// Opens `path` as `announced` (the format its name announces) and checks its header: the
    /// format is refused before the file is opened when this program's libsndfile cannot read
    /// it; the file is opened once (the RF64 and Ogg Vorbis guards run before libsndfile sees
    /// it); its header must hold `announced`, a plausible rate and channel count, and a length
    /// that is not negative. Throws zelk::Error naming the file and the reason.
    CheckedSoundFile(const std::string& path, const SoundFormat& announced);
    /// As above, expecting the format the name announces, WAV for a name that announces none.
    explicit CheckedSoundFile(const std::string& path);

    const std::string& path() const { return path_; }
    /// Which file was opened and how it was then, for a cache of decoded sounds.
    const FileStamp& stamp() const { return file_.stamp(); }
    /// The working sound's frame count by the header, with no sample decoded: exact when
    /// headerLengthIsExact(), else the header's estimate (an MP3 file without its encoder's tag).
    std::int64_t headerWorkingFrames() const;
    bool headerLengthIsExact() const { return format_.exactHeaderLength; }

    /// Decodes the file from the open handle and converts it to the working format (see
    /// loadWorkingSound). The samples are read through once: a second call throws
    /// std::logic_error. Throws zelk::Error naming the file when reading or decoding fails, when
    /// a format with an exact header ends early, or when the sound is far too long to load.
    Sound decodeWorkingSound();

  private:
    std::string path_;
    const SoundFormat& format_;
    SoundFile file_;
    bool decoded_ = false;
};

} // namespace zelk
