#include "audio/cut_short.hpp"

#include "file/read_at.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace zelk {

namespace {

// Writers that cannot seek back to the header (a pipe) leave the length at zero, at all ones or
// at a placeholder just under 2 GiB; no sound this program takes comes near that many bytes.
constexpr std::int64_t kOpenLengthBytes = 0x70000000;
// Real files hold a handful of chunks; the bound keeps each walk short on any input.
constexpr int kMaxChunks = 256;

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint16_t be16(const unsigned char* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

std::uint64_t le64(const unsigned char* p) {
    return le32(p) | (std::uint64_t{le32(p + 4)} << 32);
}

std::uint64_t be64(const unsigned char* p) {
    return (std::uint64_t{be32(p)} << 32) | be32(p + 4);
}

bool is(const unsigned char* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

/// Whether data of `promisedBytes` from `dataStart` on, in frames of `frameBytes`, reaches past
/// the end of a file of `size` bytes by a whole frame or more.
std::optional<CutShort> judge(std::int64_t size, std::int64_t dataStart, std::int64_t promisedBytes,
                              std::int64_t frameBytes) {
    if (frameBytes <= 0 || promisedBytes <= 0 || promisedBytes >= kOpenLengthBytes) {
        return std::nullopt;
    }
    const std::int64_t heldBytes = size > dataStart ? size - dataStart : 0;
    const CutShort cut{std::min(heldBytes, promisedBytes) / frameBytes, promisedBytes / frameBytes};
    return cut.held < cut.promised ? std::optional(cut) : std::nullopt;
}

/// The bytes of one frame that a RIFF "fmt " body describes, or 0 for a compressed encoding.
/// The same body sits in a WAV and in a W64 file.
std::int64_t frameBytesOfWaveFormat(int fd, std::int64_t bodyStart, std::int64_t bodyLength) {
    unsigned char body[26] = {};
    if (bodyLength < 16 || readAt(fd, body, bodyLength >= 26 ? 26 : 16, bodyStart) < 16) {
        return 0;
    }
    std::uint16_t tag = le16(body);
    if (tag == 0xFFFE && bodyLength >= 26) {
        // WAVE_FORMAT_EXTENSIBLE: the encoding is the first two bytes of the sub-format.
        tag = le16(body + 24);
    }
    // PCM, IEEE float, A-law and µ-law: one block is one frame.
    const bool plain = tag == 1 || tag == 3 || tag == 6 || tag == 7;
    return plain ? le16(body + 12) : 0;
}

std::optional<CutShort> cutShortWav(int fd, std::int64_t size) {
    std::int64_t frameBytes = 0;
    std::int64_t pos = 12;
    for (int chunk = 0; chunk < kMaxChunks && size - pos >= 8; ++chunk) {
        unsigned char header[8];
        if (readAt(fd, header, sizeof header, pos) != 8) {
            return std::nullopt;
        }
        const std::int64_t length = le32(header + 4);
        if (is(header, "fmt ")) {
            frameBytes = frameBytesOfWaveFormat(fd, pos + 8, length);
        } else if (is(header, "data")) {
            return judge(size, pos + 8, length, frameBytes);
        }
        pos += 8 + length + (length & 1);
    }
    return std::nullopt;
}

std::optional<CutShort> cutShortW64(int fd, std::int64_t size) {
    // Each chunk: a 16-byte GUID (its first four bytes name it), then its length in 64 bits,
    // counting these 24 bytes; chunks start on 8-byte boundaries.
    std::int64_t frameBytes = 0;
    std::int64_t pos = 40;
    for (int chunk = 0; chunk < kMaxChunks && size - pos >= 24; ++chunk) {
        unsigned char header[24];
        if (readAt(fd, header, sizeof header, pos) != 24) {
            return std::nullopt;
        }
        const std::uint64_t length = le64(header + 16);
        if (length < 24 ||
            length > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 2)) {
            return std::nullopt;
        }
        const auto body = static_cast<std::int64_t>(length) - 24;
        if (is(header, "fmt ")) {
            frameBytes = frameBytesOfWaveFormat(fd, pos + 24, body);
        } else if (is(header, "data")) {
            return judge(size, pos + 24, body, frameBytes);
        }
        pos += (static_cast<std::int64_t>(length) + 7) & ~std::int64_t{7};
    }
    return std::nullopt;
}

/// The bytes of one frame of an AIFF or AIFF-C file, or 0 for a compressed encoding.
std::int64_t aiffFrameBytes(int channels, int bits, const unsigned char* compression) {
    if (compression == nullptr || is(compression, "NONE") || is(compression, "twos") ||
        is(compression, "sowt") || is(compression, "raw ") || is(compression, "in24") ||
        is(compression, "in32") || is(compression, "42ni")) {
        return std::int64_t{channels} * ((bits + 7) / 8);
    }
    if (is(compression, "fl32") || is(compression, "FL32")) {
        return std::int64_t{channels} * 4;
    }
    if (is(compression, "fl64") || is(compression, "FL64")) {
        return std::int64_t{channels} * 8;
    }
    if (is(compression, "ulaw") || is(compression, "ULAW") || is(compression, "alaw") ||
        is(compression, "ALAW")) {
        return channels;
    }
    return 0;
}

std::optional<CutShort> cutShortAiff(int fd, std::int64_t size, bool compressedKind) {
    // The COMM chunk gives the length in frames; the sound data starts inside the SSND chunk.
    std::int64_t frames = -1;
    std::int64_t frameBytes = 0;
    std::int64_t dataStart = -1;
    std::int64_t pos = 12;
    for (int chunk = 0; chunk < kMaxChunks && size - pos >= 8; ++chunk) {
        unsigned char header[8];
        if (readAt(fd, header, sizeof header, pos) != 8) {
            return std::nullopt;
        }
        const std::int64_t length = be32(header + 4);
        if (is(header, "COMM")) {
            unsigned char body[22] = {};
            const std::size_t wanted = compressedKind ? 22 : 18;
            if (length < static_cast<std::int64_t>(wanted) ||
                readAt(fd, body, wanted, pos + 8) != static_cast<ssize_t>(wanted)) {
                return std::nullopt;
            }
            frames = be32(body + 2);
            frameBytes =
                aiffFrameBytes(be16(body), be16(body + 6), compressedKind ? body + 18 : nullptr);
        } else if (is(header, "SSND")) {
            unsigned char offset[4];
            if (readAt(fd, offset, sizeof offset, pos + 8) != 4) {
                return std::nullopt;
            }
            dataStart = pos + 16 + be32(offset);
        }
        pos += 8 + length + (length & 1);
    }
    if (frames < 0 || dataStart < 0 || frameBytes <= 0) {
        return std::nullopt;
    }
    return judge(size, dataStart, frames * frameBytes, frameBytes);
}

std::optional<CutShort> cutShortCaf(int fd, std::int64_t size) {
    std::int64_t frameBytes = 0;
    std::int64_t pos = 8;
    for (int chunk = 0; chunk < kMaxChunks && size - pos >= 12; ++chunk) {
        unsigned char header[12];
        if (readAt(fd, header, sizeof header, pos) != 12) {
            return std::nullopt;
        }
        const auto length = static_cast<std::int64_t>(be64(header + 4));
        if (is(header, "data")) {
            // -1: the data runs to the end of the file, whatever its length. Four bytes of
            // edit count come before the samples.
            if (length < 4) {
                return std::nullopt;
            }
            return judge(size, pos + 16, length - 4, frameBytes);
        }
        if (length < 0 || length > size) {
            return std::nullopt;
        }
        if (is(header, "desc")) {
            unsigned char body[32];
            if (length < 32 || readAt(fd, body, sizeof body, pos + 12) != 32) {
                return std::nullopt;
            }
            const bool plain = is(body + 8, "lpcm") || is(body + 8, "ulaw") || is(body + 8, "alaw");
            const bool framePerPacket = be32(body + 20) == 1;
            frameBytes = plain && framePerPacket ? be32(body + 16) : 0;
        }
        pos += 12 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<CutShort> cutShortData(int fd, std::int64_t size) {
    unsigned char head[40];
    const ssize_t got = readAt(fd, head, sizeof head, 0);
    if (got < 12) {
        return std::nullopt;
    }
    if (is(head, "RIFF") && is(head + 8, "WAVE")) {
        return cutShortWav(fd, size);
    }
    if (is(head, "FORM") && (is(head + 8, "AIFF") || is(head + 8, "AIFC"))) {
        return cutShortAiff(fd, size, is(head + 8, "AIFC"));
    }
    if (is(head, "caff")) {
        return cutShortCaf(fd, size);
    }
    // A Sony Wave64 file: the GUIDs of its "riff" and "wave" chunks.
    if (got == sizeof head && is(head, "riff") && is(head + 24, "wave")) {
        return cutShortW64(fd, size);
    }
    return std::nullopt;
}

std::string cutShortText(const CutShort& cut) {
    return "the file ends after " + std::to_string(cut.held) + " of the " +
           std::to_string(cut.promised) + " frames its header gives";
}

std::optional<CutShort> cutShortIn(std::string_view text) {
    // The path before it may hold anything, so the text is matched from its end.
    constexpr std::string_view kLead = ": the file ends after ";
    constexpr std::string_view kMiddle = " of the ";
    constexpr std::string_view kTail = " frames its header gives";
    if (text.size() < kTail.size() || text.substr(text.size() - kTail.size()) != kTail) {
        return std::nullopt;
    }
    const auto lead = text.rfind(kLead);
    if (lead == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view numbers =
        text.substr(lead + kLead.size(), text.size() - kTail.size() - lead - kLead.size());
    const auto middle = numbers.find(kMiddle);
    if (middle == std::string_view::npos) {
        return std::nullopt;
    }
    CutShort cut;
    const std::string_view held = numbers.substr(0, middle);
    const std::string_view promised = numbers.substr(middle + kMiddle.size());
    const auto parsedHeld = std::from_chars(held.data(), held.data() + held.size(), cut.held);
    const auto parsedPromised =
        std::from_chars(promised.data(), promised.data() + promised.size(), cut.promised);
    if (parsedHeld.ec != std::errc() || parsedHeld.ptr != held.data() + held.size() ||
        parsedPromised.ec != std::errc() ||
        parsedPromised.ptr != promised.data() + promised.size()) {
        return std::nullopt;
    }
    return cut;
}

} // namespace zelk
