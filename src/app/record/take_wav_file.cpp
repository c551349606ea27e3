#include "record/take_wav_file.hpp"

#include "record/take_header.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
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

// Straight to the file, with no buffer of the process's own: what a killed window had written
// is on the disk.
bool writeAll(int fd, const unsigned char* from, std::size_t bytes) {
    while (bytes > 0) {
        const ssize_t put = ::write(fd, from, bytes);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        from += put;
        bytes -= static_cast<std::size_t>(put);
    }
    return true;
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
    // O_EXCL: an existing file (or a link) is never replaced, even if another window picked
    // the same name.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = reasonFromErrno("cannot create the file");
        return nullptr;
    }
    std::unique_ptr<TakeWavFile> take(new TakeWavFile(fd, path, format));
    const auto header = takeHeaderBytes(format, 0, true);
    if (!writeAll(fd, header.data(), header.size())) {
        take->writeFailed(error);
        take->discard();
        return nullptr;
    }
    return take;
}

TakeWavFile::TakeWavFile(int fd, std::filesystem::path path, const TakeFormat& format)
    : fd_(fd), path_(std::move(path)), format_(format) {}

TakeWavFile::~TakeWavFile() {
    if (fd_ >= 0) {
        std::string ignored;
        finish(ignored);
    }
}

std::size_t TakeWavFile::frameBytes() const {
    return static_cast<std::size_t>(format_.channels) * (format_.bits / 8);
}

bool TakeWavFile::writeHeader(std::string& error) {
    // Still marked: only finish() or a repair says the take is complete.
    const auto header = takeHeaderBytes(format_, frames_ * frameBytes(), true);
    if (::pwrite(fd_, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) {
        writeFailed(error);
        return false;
    }
    framesAtLastHeader_ = frames_;
    return true;
}

bool TakeWavFile::append(const float* interleaved, std::size_t frames, std::string& error) {
    if (fd_ < 0) {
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
    if (!writeAll(fd_, bytes.data(), bytes.size())) {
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
    if (fd_ < 0)
        return true;
    // The file's own length says what is there, even after a full disk left the header
    // counting frames that never reached it; the pad byte an odd chunk needs is added.
    errno = 0;
    bool ok = finishTakeAt(fd_) == TakeRepair::Repaired;
    if (!ok)
        error = reasonFromErrno("cannot complete the file");
    if (::close(fd_) != 0 && ok) {
        error = reasonFromErrno("cannot close the file");
        ok = false;
    }
    fd_ = -1;
    return ok;
}

void TakeWavFile::writeFailed(std::string& error) {
    // EFBIG too: a file size limit is as full as a full disk for the one writing.
    diskFull_ = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
    error = reasonFromErrno("cannot write the file");
    writeFailed_ = true;
}

void TakeWavFile::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

} // namespace zelk::record
