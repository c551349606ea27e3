/*
 * Turns 16-bit mono samples into the bytes of a WAV file without touching the disk.
 * encodeWav16Mono hands libsndfile a table of callbacks and a MemoryFile, whose byte vector and
 * position stand in for a real file. The bytes are complete only after sf_close, so they are taken
 * last.
 */
#include "audio/wav_writer.hpp"

#include "audio/sndfile_open.hpp"
#include "error.hpp"

#include <algorithm>
#include <cstring>
#include <sndfile.h>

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
    // A seek before the start lands at 0; one past the end is kept, and the buffer grows only at
    // the next write.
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
    // Grows but never shrinks, so going back to rewrite the header leaves the samples after it in
    // place.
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

} // namespace

std::vector<std::uint8_t> encodeWav16Mono(std::span<const std::int16_t> samples, int rate) {
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile memory;
    // Two bytes a sample plus room for the header: 24,000 samples reserve 48,064 bytes.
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
    // Copied before sf_close, which frees the handle the message is asked of.
    const std::string error = sf_strerror(file);
    sf_close(file);
    if (written != frames) {
        throw Error("cannot lay out a WAV file: " + error);
    }
    // A member of a local is not moved implicitly; without std::move the whole file would be
    // copied.
    return std::move(memory.bytes);
}

} // namespace zelk
