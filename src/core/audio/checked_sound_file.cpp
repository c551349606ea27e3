#include "audio/checked_sound_file.hpp"

#include "audio/cut_short.hpp"
#include "audio/working_format.hpp"
#include "error.hpp"

#include <sndfile.h>
#include <stdexcept>
#include <string>

namespace zelk {

namespace {

// Plausible header values. Anything outside is a damaged or hand-made header, refused before
// it can size a buffer or a filter.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;
constexpr int kMaxChannels = 1024;

std::string majorFormatName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) {
        return "an unknown format";
    }
    return info.name;
}

/// `announced`, refused before the file is opened when this program's libsndfile cannot decode
/// it: the reason then names the missing support, not a broken file.
const SoundFormat& readable(const SoundFormat& announced, const std::string& path) {
    if (!canRead(announced)) {
        throw Error(ErrorKind::FormatUnavailable, path +
                                                      ": this program's libsndfile cannot read " +
                                                      std::string(announced.name) + " files");
    }
    return announced;
}

/// Checks that the header describes a file of `expected` this loader can convert. Throws
/// zelk::Error naming the file otherwise.
void checkHeader(const SF_INFO& info, const SoundFormat& expected, const std::string& path) {
    if (!holdsFormat(expected, info.format)) {
        const bool wav = &expected == &wavFormat();
        const SoundFormat* held = soundFormatOfContent(info.format);
        throw Error(wav ? ErrorKind::NotWav : ErrorKind::NotItsFormat,
                    path + ": " +
                        formatMismatchText(expected, held != nullptr
                                                         ? std::string(held->name)
                                                         : majorFormatName(info.format)));
    }
    if (info.samplerate < kMinRate || info.samplerate > kMaxRate) {
        throw Error(ErrorKind::Unsupported, path + ": unsupported sample rate of " +
                                                std::to_string(info.samplerate) + " Hz");
    }
    if (info.channels < 1 || info.channels > kMaxChannels) {
        throw Error(ErrorKind::Unsupported, path + ": unsupported number of channels (" +
                                                std::to_string(info.channels) + ")");
    }
    if (info.frames < 0) {
        throw Error(ErrorKind::Damaged, path + ": the header gives an invalid length");
    }
}

} // namespace

CheckedSoundFile::CheckedSoundFile(const std::string& path, const SoundFormat& announced)
    : path_(path), format_(readable(announced, path)), file_(path, format_) {
    checkHeader(file_.info(), format_, path_);
}

CheckedSoundFile::CheckedSoundFile(const std::string& path)
    : CheckedSoundFile(path, expectedSoundFormat(path)) {}

std::int64_t CheckedSoundFile::headerWorkingFrames() const {
    return convertedFrameCount(file_.info().frames, file_.info().samplerate);
}

Sound CheckedSoundFile::decodeWorkingSound() {
    if (decoded_) {
        throw std::logic_error(path_ + ": decoded twice from one opening");
    }
    decoded_ = true;
    const SF_INFO& info = file_.info();
    Sound sound;
    std::int64_t framesRead = 0;
    sound.samples = decodeToWorkingFormat(file_.get(), info, path_, framesRead);
    if (const std::string why = file_.readError(); !why.empty()) {
        throw Error(ErrorKind::Damaged, path_ + ": error while reading: " + why);
    }
    if (sf_error(file_.get()) != SF_ERR_NO_ERROR) {
        throw Error(ErrorKind::Damaged,
                    path_ + ": error while decoding: " + sf_strerror(file_.get()));
    }
    // The decoders of these formats end quietly where a cut-off file ends, so a file that gives
    // less than its header's length is taken as damaged rather than as a shorter sound. WAV,
    // AIFF, W64 and CAF files cut off in their data were refused when opened (cutShortData).
    if (&format_ != &wavFormat() && format_.exactHeaderLength && framesRead < info.frames) {
        throw Error(ErrorKind::Damaged, path_ + ": " + cutShortText({framesRead, info.frames}));
    }
    return sound;
}

} // namespace zelk
