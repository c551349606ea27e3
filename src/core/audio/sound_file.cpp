#include "audio/sound_file.hpp"

#include "audio/cut_short.hpp"
#include "audio/ogg_vorbis_headers.hpp"
#include "audio/sndfile_open.hpp"
#include "audio/sound_formats.hpp"
#include "error.hpp"
#include "file/open_regular_file.hpp"
#include "file/read_at.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

/// "cannot be read as a FLAC file": the format the file's name announces, WAV for a name that
/// announces none.
std::string cannotReadAs(const SoundFormat& expected) {
    return "cannot be read as " + std::string(expected.withArticle) + " file";
}

[[noreturn]] void throwUnreadable(const std::string& path, const SoundFormat& expected,
                                  ErrorKind kind, const std::string& why) {
    throw Error(kind, path + ": " + cannotReadAs(expected) + ": " + why);
}

/// The kind of a file libsndfile would not open. Its public numbers tell a file of no sound
/// format it knows and an encoding it cannot decode; its many finer numbers all mean a broken
/// header. A header that could not even be read counts as damaged, as a failed read of the
/// samples does.
ErrorKind kindOfOpenFailure(const SoundFormat& expected, int code, const std::string& why,
                            int readErrno) {
    if (readErrno != 0) {
        return ErrorKind::Damaged;
    }
    if (code == SF_ERR_UNRECOGNISED_FORMAT) {
        return &expected == &wavFormat() ? ErrorKind::NotWav : ErrorKind::NotItsFormat;
    }
    if (code == SF_ERR_SYSTEM) {
        return ErrorKind::Other;
    }
    // An encoding with no decoder (64-bit integers, say) has only a finer number of its own.
    if (code == SF_ERR_UNSUPPORTED_ENCODING ||
        why.find("unimplemented format") != std::string::npos) {
        return ErrorKind::Unsupported;
    }
    return ErrorKind::Damaged;
}

/// libsndfile's RF64 parser can spin for minutes on a damaged header of a few hundred bytes
/// (found by fuzzing), so an RF64 file must first show the layout its writers give it: a ds64
/// chunk first with a data size that is not negative, and every chunk, before and after the
/// data, inside the file. Returns why the layout is damaged, or an empty text; files that are
/// not RF64 are left to libsndfile alone.
std::string damagedRf64Layout(int fd, std::int64_t size) {
    unsigned char head[12];
    if (readAt(fd, head, sizeof head, 0) != sizeof head ||
        (std::memcmp(head, "RF64", 4) != 0 && std::memcmp(head, "BW64", 4) != 0)) {
        return {};
    }
    std::int64_t pos = 12;
    std::int64_t ds64DataSize = -1;
    // Real files hold a handful of chunks; the bound keeps this walk short on any input.
    for (int chunk = 0; chunk < 256; ++chunk) {
        unsigned char header[8];
        if (size - pos < 8) {
            return ds64DataSize < 0 ? "the RF64 header is cut short" : std::string();
        }
        if (readAt(fd, header, sizeof header, pos) != 8) {
            return "the RF64 header cannot be read";
        }
        std::int64_t length = le32(header + 4);
        if (chunk == 0) {
            unsigned char body[16];
            if (std::memcmp(header, "ds64", 4) != 0 || length < 28 ||
                readAt(fd, body, sizeof body, pos + 8) != 16) {
                return "the RF64 file has no valid ds64 chunk";
            }
            ds64DataSize =
                static_cast<std::int64_t>(le32(body + 8) | (std::uint64_t{le32(body + 12)} << 32));
            if (ds64DataSize < 0) {
                return "the ds64 chunk gives a negative data size";
            }
        } else if (std::memcmp(header, "data", 4) == 0 && length == 0xFFFFFFFF) {
            length = ds64DataSize;
        }
        if (length > size - pos - 8) {
            return "a chunk of the RF64 file runs past its end";
        }
        pos += 8 + length + (length & 1);
    }
    return "the RF64 file has too many chunks";
}

} // namespace

SoundFile::SoundFile(const std::string& path, const SoundFormat& expected)
    : fd_(openRegularFile(path, cannotReadAs(expected))), buffer_(kBufferBytes) {
    struct stat st {};
    if (fstat(fd_.get(), &st) != 0) {
        const int error = errno;
        throwUnreadable(path, expected, errorKindOfErrno(error), std::strerror(error));
    }
    stamp_ = stampOf(st);
    size_ = st.st_size;
    if (const std::string why = damagedRf64Layout(fd_.get(), size_); !why.empty()) {
        throwUnreadable(path, expected, ErrorKind::Damaged, why);
    }
    if (const std::string why = damagedOggVorbisHeaders(fd_.get(), size_); !why.empty()) {
        throwUnreadable(path, expected, ErrorKind::Damaged, why);
    }
    // Worded as a cut-off FLAC file's refusal, which its decoder finds only at the end.
    if (const std::optional<CutShort> cut = cutShortData(fd_.get(), size_)) {
        throw Error(ErrorKind::Damaged, path + ": " + cutShortText(*cut));
    }

    SF_VIRTUAL_IO io{&SoundFile::getFileLength, &SoundFile::seek, &SoundFile::read,
                     &SoundFile::write, &SoundFile::tell};
    std::string whyNot;
    int whyNotCode = 0;
    file_ = openVirtualSoundFile(io, SFM_READ, info_, this, whyNot, &whyNotCode);
    if (file_ == nullptr) {
        throwUnreadable(path, expected, kindOfOpenFailure(expected, whyNotCode, whyNot, readErrno_),
                        whyNot);
    }
}

SoundFile::~SoundFile() {
    sf_close(file_);
}

std::string SoundFile::readError() const {
    return readErrno_ != 0 ? std::strerror(readErrno_) : std::string();
}

sf_count_t SoundFile::getFileLength(void* self) {
    return static_cast<SoundFile*>(self)->size_;
}

sf_count_t SoundFile::seek(sf_count_t offset, int whence, void* self) {
    auto& f = *static_cast<SoundFile*>(self);
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = f.pos_;
    } else if (whence == SEEK_END) {
        base = f.size_;
    }
    // A damaged header (an RF64 ds64 chunk, say) can ask for a seek near the top of the
    // 64-bit range; base is never negative, so only a sum past the top can overflow.
    if (offset > std::numeric_limits<std::int64_t>::max() - base) {
        return -1;
    }
    const std::int64_t target = base + offset;
    if (target < 0) {
        return -1;
    }
    f.pos_ = target;
    return target;
}

sf_count_t SoundFile::read(void* dst, sf_count_t count, void* self) {
    auto& f = *static_cast<SoundFile*>(self);
    char* out = static_cast<char*>(dst);
    // libsndfile may ask again and again at the end of a damaged file (tens of thousands of
    // times for one of a few hundred bytes); the answer is known without asking the system.
    if (f.pos_ >= f.size_) {
        return 0;
    }
    count = std::min<sf_count_t>(count, f.size_ - f.pos_);
    sf_count_t done = 0;
    while (done < count) {
        const std::int64_t inBuffer = f.pos_ - f.bufferStart_;
        if (inBuffer >= 0 && inBuffer < static_cast<std::int64_t>(f.bufferLength_)) {
            const auto n = std::min<std::int64_t>(
                count - done, static_cast<std::int64_t>(f.bufferLength_) - inBuffer);
            std::memcpy(out + done, f.buffer_.data() + inBuffer, static_cast<std::size_t>(n));
            done += n;
            f.pos_ += n;
            continue;
        }
        const auto wanted = static_cast<std::size_t>(count - done);
        if (wanted >= f.buffer_.size()) {
            // Large reads go straight to the caller's memory.
            const ssize_t got = readAt(f.fd_.get(), out + done, wanted, f.pos_);
            if (got < 0) {
                f.readErrno_ = errno;
            }
            if (got <= 0) {
                break;
            }
            done += got;
            f.pos_ += got;
            continue;
        }
        const auto ahead =
            static_cast<std::size_t>(std::min<std::int64_t>(f.buffer_.size(), f.size_ - f.pos_));
        const ssize_t got = readAt(f.fd_.get(), f.buffer_.data(), ahead, f.pos_);
        if (got < 0) {
            f.readErrno_ = errno;
        }
        f.bufferStart_ = f.pos_;
        f.bufferLength_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        if (got <= 0) {
            break;
        }
    }
    return done;
}

sf_count_t SoundFile::write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t SoundFile::tell(void* self) {
    return static_cast<SoundFile*>(self)->pos_;
}

} // namespace zelk
