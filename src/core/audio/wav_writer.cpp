#include "audio/wav_writer.hpp"

#include "audio/sndfile_open.hpp"
#include "error.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

namespace zelk {

namespace {

// libsndfile writes through these callbacks into a growing buffer, so that the file can be
// saved atomically afterwards.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    sf_count_t pos = 0;
};

sf_count_t memoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_CUR   ? file->pos
                            : whence == SEEK_END ? static_cast<sf_count_t>(file->bytes.size())
                                                 : 0;
    file->pos = std::max<sf_count_t>(0, base + offset);
    return file->pos;
}

sf_count_t memoryRead(void* ptr, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(size - file->pos, 0, count);
    std::memcpy(ptr, file->bytes.data() + file->pos, static_cast<std::size_t>(n));
    file->pos += n;
    return n;
}

sf_count_t memoryWrite(const void* ptr, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto end = static_cast<std::size_t>(file->pos + count);
    if (end > file->bytes.size()) {
        file->bytes.resize(end);
    }
    std::memcpy(file->bytes.data() + file->pos, ptr, static_cast<std::size_t>(count));
    file->pos += count;
    return count;
}

sf_count_t memoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

/// Temporary file beside the target, then a rename over it: a failed or interrupted write never
/// leaves a half file under the target's name. Unlike the bank's own save there is no fsync: an
/// extracted sound is a preview that can be made again, and 32 syncs would cost far more than
/// the whole extraction.
void replaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const auto fail = [&](int errorNumber) {
        ::unlink(temp.c_str());
        throw Error(path + ": cannot write the file: " + std::strerror(errorNumber));
    };
    // 0666 less the umask: the permissions of any newly created file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw Error(path + ": cannot write the file: " + std::strerror(errno));
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : ENOSPC;
            ::close(fd);
            fail(error);
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (::close(fd) != 0) {
        fail(errno);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        fail(errno);
    }
}

} // namespace

std::vector<std::uint8_t> encodeWav16Mono(std::span<const std::int16_t> samples, int rate) {
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile memory;
    memory.bytes.reserve(samples.size() * 2 + 64);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::string whyNot;
    SNDFILE* file = openVirtualSoundFile(io, SFM_WRITE, info, &memory, whyNot);
    if (file == nullptr) {
        throw Error("cannot lay out a WAV file: " + whyNot);
    }
    const auto frames = static_cast<sf_count_t>(samples.size());
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    const std::string error = sf_strerror(file);
    sf_close(file);
    if (written != frames) {
        throw Error("cannot lay out a WAV file: " + error);
    }
    return std::move(memory.bytes);
}

void writeWav16Mono(const std::string& path, std::span<const std::int16_t> samples, int rate) {
    const std::vector<std::uint8_t> bytes = encodeWav16Mono(samples, rate);
    replaceFile(path, bytes);
}

} // namespace zelk
