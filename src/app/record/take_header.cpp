#include "record/take_header.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk::record {
namespace {

// The mark of a take being written: a chunk id and text that only this program writes.
constexpr char kMarkId[] = "zelk";
constexpr char kMarkText[] = "take in progress";
constexpr char kFinishedId[] = "JUNK";
constexpr std::uint32_t kMarkBytes = 16;
static_assert(sizeof kMarkText - 1 == kMarkBytes);
// Where the parts of the header begin.
constexpr std::size_t kMarkAt = 36;
constexpr std::size_t kDataChunkAt = kMarkAt + 8 + kMarkBytes;
static_assert(kDataChunkAt + 8 == kTakeHeaderBytes);

void put16(unsigned char* at, std::uint32_t value) {
    at[0] = value & 0xff;
    at[1] = (value >> 8) & 0xff;
}

void put32(unsigned char* at, std::uint32_t value) {
    put16(at, value & 0xffff);
    put16(at + 2, value >> 16);
}

std::uint32_t get16(const unsigned char* at) {
    return at[0] | (at[1] << 8);
}

std::uint32_t get32(const unsigned char* at) {
    return get16(at) | (static_cast<std::uint32_t>(get16(at + 2)) << 16);
}

struct TakeLayout {
    TakeFormat format;
    std::uint64_t claimedData = 0;
    bool unfinished = false;
};

bool readAll(int fd, unsigned char* into, std::size_t bytes, off_t at) {
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, into, bytes, at);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            return false;
        }
        into += got;
        bytes -= static_cast<std::size_t>(got);
        at += got;
    }
    return true;
}

bool writeAll(int fd, const unsigned char* from, std::size_t bytes, off_t at) {
    while (bytes > 0) {
        const ssize_t put = ::pwrite(fd, from, bytes, at);
        if (put <= 0) {
            if (put < 0 && errno == EINTR)
                continue;
            return false;
        }
        from += put;
        bytes -= static_cast<std::size_t>(put);
        at += put;
    }
    return true;
}

// The header as this program writes it, finished or not; anything else is no take of its own.
std::optional<TakeLayout> layoutOf(int fd) {
    std::array<unsigned char, kTakeHeaderBytes> header{};
    if (!readAll(fd, header.data(), header.size(), 0))
        return std::nullopt;
    const unsigned char* h = header.data();
    if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVEfmt ", 8) != 0 ||
        get32(h + 16) != 16 || get16(h + 20) != 1 || get32(h + kMarkAt + 4) != kMarkBytes ||
        std::memcmp(h + kDataChunkAt, "data", 4) != 0)
        return std::nullopt;
    TakeLayout layout;
    if (std::memcmp(h + kMarkAt, kMarkId, 4) == 0 &&
        std::memcmp(h + kMarkAt + 8, kMarkText, kMarkBytes) == 0)
        layout.unfinished = true;
    else if (std::memcmp(h + kMarkAt, kFinishedId, 4) != 0)
        return std::nullopt;
    layout.format.channels = static_cast<std::uint16_t>(get16(h + 22));
    layout.format.rate = get32(h + 24);
    layout.format.bits = static_cast<std::uint16_t>(get16(h + 34));
    if (layout.format.channels == 0 || (layout.format.bits != 16 && layout.format.bits != 24))
        return std::nullopt;
    layout.claimedData = get32(h + kDataChunkAt + 4);
    return layout;
}

// Whether the bytes from `at` to `end` read as one or more whole RIFF chunks: what another
// program writes after the audio (a LIST of tags, a cue list), never sound.
bool chunksFill(int fd, std::uint64_t at, std::uint64_t end) {
    bool any = false;
    while (at + 8 <= end) {
        unsigned char head[8];
        if (!readAll(fd, head, sizeof head, static_cast<off_t>(at)))
            return false;
        for (int i = 0; i < 4; ++i)
            if (head[i] < 0x20 || head[i] > 0x7e)
                return false;
        const std::uint64_t size = get32(head + 4);
        at += 8 + size + size % 2;
        any = true;
    }
    // The last chunk's pad byte may be missing.
    return any && (at == end || at == end + 1);
}

} // namespace

std::array<unsigned char, kTakeHeaderBytes>
takeHeaderBytes(const TakeFormat& format, std::uint64_t dataBytes, bool unfinished) {
    const std::uint32_t data = static_cast<std::uint32_t>(dataBytes);
    const std::uint32_t blockAlign = format.channels * (format.bits / 8u);
    std::array<unsigned char, kTakeHeaderBytes> header{};
    unsigned char* h = header.data();
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, static_cast<std::uint32_t>(kTakeHeaderBytes - 8) + data + (data % 2));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1); // integer PCM
    put16(h + 22, format.channels);
    put32(h + 24, format.rate);
    put32(h + 28, format.rate * blockAlign);
    put16(h + 32, blockAlign);
    put16(h + 34, format.bits);
    std::memcpy(h + kMarkAt, unfinished ? kMarkId : kFinishedId, 4);
    put32(h + kMarkAt + 4, kMarkBytes);
    if (unfinished)
        std::memcpy(h + kMarkAt + 8, kMarkText, kMarkBytes);
    std::memcpy(h + kDataChunkAt, "data", 4);
    put32(h + kDataChunkAt + 4, data);
    return header;
}

TakeRepair finishTakeAt(int fd) {
    struct stat about {};
    if (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode))
        return TakeRepair::NotATake;
    const std::optional<TakeLayout> layout = layoutOf(fd);
    if (!layout)
        return TakeRepair::NotATake;
    if (!layout->unfinished)
        return TakeRepair::Intact;
    const std::uint64_t length = static_cast<std::uint64_t>(about.st_size);
    const std::uint64_t held = length - kTakeHeaderBytes;
    const std::uint64_t blockAlign = layout->format.channels * (layout->format.bits / 8u);
    std::uint64_t dataBytes = held / blockAlign * blockAlign;
    std::uint64_t wantedLength = kTakeHeaderBytes + dataBytes + dataBytes % 2;
    const std::uint64_t claimedEnd =
        kTakeHeaderBytes + layout->claimedData + layout->claimedData % 2;
    if (layout->claimedData <= held && chunksFill(fd, claimedEnd, length)) {
        dataBytes = layout->claimedData;
        wantedLength = length;
    }
    // Cut first, then unmark: a repair that is itself cut short leaves a take still marked.
    if (wantedLength != length && ::ftruncate(fd, static_cast<off_t>(wantedLength)) != 0)
        return TakeRepair::Failed;
    const unsigned char pad = 0;
    if (wantedLength != length && dataBytes % 2 != 0 &&
        !writeAll(fd, &pad, 1, static_cast<off_t>(kTakeHeaderBytes + dataBytes)))
        return TakeRepair::Failed;
    auto header = takeHeaderBytes(layout->format, dataBytes, false);
    put32(header.data() + 4, static_cast<std::uint32_t>(wantedLength - 8));
    if (!writeAll(fd, header.data(), header.size(), 0))
        return TakeRepair::Failed;
    return TakeRepair::Repaired;
}

bool isUnfinishedTake(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat about {};
    const bool marked = ::fstat(fd, &about) == 0 && S_ISREG(about.st_mode) &&
                        layoutOf(fd).value_or(TakeLayout{}).unfinished;
    ::close(fd);
    return marked;
}

TakeRepair repairTakeHeader(const std::filesystem::path& path) {
    // Looked at read-only first: a file that is not a marked take is never opened for writing.
    // Never through a link, and never a FIFO or a device, which an open could wait on.
    const int reading = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (reading < 0)
        return errno == ELOOP || errno == ENXIO ? TakeRepair::NotATake : TakeRepair::Failed;
    struct stat first {};
    std::optional<TakeLayout> layout;
    if (::fstat(reading, &first) == 0 && S_ISREG(first.st_mode))
        layout = layoutOf(reading);
    ::close(reading);
    if (!layout)
        return TakeRepair::NotATake;
    if (!layout->unfinished)
        return TakeRepair::Intact;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return TakeRepair::Failed;
    struct stat second {};
    TakeRepair outcome = TakeRepair::NotATake;
    // The same file as the one looked at: not another put in its place meanwhile.
    if (::fstat(fd, &second) == 0 && second.st_dev == first.st_dev && second.st_ino == first.st_ino)
        outcome = finishTakeAt(fd);
    if (::close(fd) != 0 && outcome == TakeRepair::Repaired)
        outcome = TakeRepair::Failed;
    return outcome;
}

std::vector<std::filesystem::path> repairTakesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> repaired;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        // symlink_status: a link is not followed, whatever it points to.
        if (!std::filesystem::is_regular_file(entry.symlink_status(failed)) ||
            entry.path().extension() != ".wav")
            continue;
        if (repairTakeHeader(entry.path()) == TakeRepair::Repaired)
            repaired.push_back(entry.path());
    }
    return repaired;
}

} // namespace zelk::record
