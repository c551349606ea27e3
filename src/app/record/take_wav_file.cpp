#include "record/take_wav_file.hpp"

#include "record/take_header.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace zelk::record {
namespace {

// About a quarter of a second: what a killed window can lose before repairTakeHeader() runs.
constexpr double kHeaderRefreshSeconds = 0.25;

std::string reasonFromErrno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Full scale is 2^(bits-1), as the input's integers are turned into floats and as the intake
// reads them back: a sample that came from the device as an integer is written unchanged.
std::int32_t toInteger(float sample, std::uint16_t bits) {
    const double full = bits == 24 ? 8388608.0 : 32768.0;
    const double value = std::lround(static_cast<double>(sample) * full);
    return static_cast<std::int32_t>(std::clamp(value, -full, full - 1));
}

} // namespace

std::unique_ptr<TakeWavFile> TakeWavFile::create(const std::filesystem::path& path,
                                                 const TakeFormat& format, std::string& error) {
    if (format.bits != 16 && format.bits != 24) {
        error = "only 16 or 24 bits are written";
        return nullptr;
    }
    if (format.channels == 0 || format.rate == 0) {
        error = "the input reports no channels or no rate";
        return nullptr;
    }
    // "x": an existing take is never replaced, even if another window picked the same name.
    std::FILE* file = std::fopen(path.c_str(), "wxb");
    if (!file) {
        error = reasonFromErrno("cannot create the file");
        return nullptr;
    }
    std::unique_ptr<TakeWavFile> take(new TakeWavFile(file, path, format));
    if (!take->writeHeader(error)) {
        take->discard();
        return nullptr;
    }
    return take;
}

TakeWavFile::TakeWavFile(std::FILE* file, std::filesystem::path path, const TakeFormat& format)
    : file_(file), path_(std::move(path)), format_(format) {}

TakeWavFile::~TakeWavFile() {
    if (file_) {
        std::string ignored;
        finish(ignored);
    }
}

std::size_t TakeWavFile::frameBytes() const {
    return static_cast<std::size_t>(format_.channels) * (format_.bits / 8);
}

bool TakeWavFile::writeHeader(std::string& error) {
    const auto header = takeHeaderBytes(format_, frames_ * frameBytes());
    const long end = std::ftell(file_);
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), file_) != header.size() ||
        std::fseek(file_, std::max(end, static_cast<long>(header.size())), SEEK_SET) != 0 ||
        std::fflush(file_) != 0) {
        writeFailed(error);
        return false;
    }
    framesAtLastHeader_ = frames_;
    return true;
}

bool TakeWavFile::append(const float* interleaved, std::size_t frames, std::string& error) {
    if (!file_) {
        error = "the take is closed";
        return false;
    }
    const std::size_t bytesPerSample = format_.bits / 8;
    const std::size_t samples = frames * format_.channels;
    std::vector<unsigned char> bytes(samples * bytesPerSample);
    for (std::size_t i = 0; i < samples; ++i) {
        const std::int32_t value = toInteger(interleaved[i], format_.bits);
        for (std::size_t b = 0; b < bytesPerSample; ++b)
            bytes[i * bytesPerSample + b] = static_cast<unsigned char>((value >> (8 * b)) & 0xff);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        writeFailed(error);
        return false;
    }
    frames_ += frames;
    const auto refreshFrames = static_cast<std::uint64_t>(format_.rate * kHeaderRefreshSeconds);
    if (frames_ - framesAtLastHeader_ >= std::max<std::uint64_t>(refreshFrames, 1))
        return writeHeader(error);
    return true;
}

bool TakeWavFile::finish(std::string& error) {
    if (!file_)
        return true;
    bool ok = true;
    // An odd data chunk is followed by a pad byte that the chunk's size does not count.
    if ((frames_ * frameBytes()) % 2 != 0 && std::fputc(0, file_) == EOF) {
        writeFailed(error);
        ok = false;
    }
    ok = ok && writeHeader(error);
    if (std::fclose(file_) != 0 && ok) {
        error = reasonFromErrno("cannot close the file");
        ok = false;
    }
    file_ = nullptr;
    // After a full disk the header may count frames that never reached it: the file's own
    // length says what is really there.
    if (writeFailed_ || !ok)
        repairTakeHeader(path_);
    return ok;
}

void TakeWavFile::writeFailed(std::string& error) {
    // EFBIG too: a file size limit is as full as a full disk for the one writing.
    diskFull_ = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
    error = reasonFromErrno("cannot write the file");
    writeFailed_ = true;
}

void TakeWavFile::discard() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

} // namespace zelk::record
