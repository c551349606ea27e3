#include "audio/ogg_vorbis_headers.hpp"

#include "file/read_at.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zelk {

namespace {

constexpr std::int64_t kPageHeaderBytes = 27;
constexpr unsigned kContinuedPacket = 0x01;
constexpr unsigned kFirstPage = 0x02;

/// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0.
std::uint32_t oggCrc(std::uint32_t crc, const unsigned char* data, std::size_t count) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    for (std::size_t i = 0; i < count; ++i) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    }
    return crc;
}

struct Page {
    unsigned flags = 0;
    std::uint32_t serial = 0;
    std::uint32_t sequence = 0;
    std::vector<unsigned char> lacing; ///< the segment table
    std::vector<unsigned char> body;
};

enum class PageRead { Whole, CutShort, Damaged };

/// Reads the page at `pos` and moves `pos` past it.
PageRead readPage(int fd, std::int64_t size, std::int64_t& pos, Page& page) {
    std::array<unsigned char, kPageHeaderBytes> header{};
    if (size - pos < kPageHeaderBytes) {
        return PageRead::CutShort;
    }
    if (!readExactlyAt(fd, header.data(), header.size(), pos)) {
        return PageRead::Damaged;
    }
    if (std::memcmp(header.data(), "OggS", 4) != 0 || header[4] != 0) {
        return PageRead::Damaged;
    }
    page.flags = header[5];
    page.serial = le32(&header[14]);
    page.sequence = le32(&header[18]);
    const std::uint32_t storedCrc = le32(&header[22]);
    page.lacing.resize(header[26]);
    const std::int64_t lacingPos = pos + kPageHeaderBytes;
    if (size - lacingPos < static_cast<std::int64_t>(page.lacing.size())) {
        return PageRead::CutShort;
    }
    if (!page.lacing.empty() &&
        !readExactlyAt(fd, page.lacing.data(), page.lacing.size(), lacingPos)) {
        return PageRead::Damaged;
    }
    std::size_t bodyBytes = 0;
    for (const unsigned char value : page.lacing) {
        bodyBytes += value;
    }
    page.body.resize(bodyBytes);
    const std::int64_t bodyPos = lacingPos + static_cast<std::int64_t>(page.lacing.size());
    if (size - bodyPos < static_cast<std::int64_t>(bodyBytes)) {
        return PageRead::CutShort;
    }
    if (bodyBytes != 0 && !readExactlyAt(fd, page.body.data(), bodyBytes, bodyPos)) {
        return PageRead::Damaged;
    }
    std::fill(header.begin() + 22, header.begin() + 26, 0);
    std::uint32_t crc = oggCrc(0, header.data(), header.size());
    crc = oggCrc(crc, page.lacing.data(), page.lacing.size());
    crc = oggCrc(crc, page.body.data(), page.body.size());
    if (crc != storedCrc) {
        return PageRead::Damaged;
    }
    pos = bodyPos + static_cast<std::int64_t>(bodyBytes);
    return PageRead::Whole;
}

/// Where libsndfile looks for the stream: after the ID3v2.3 tags it skips at the start.
std::int64_t streamStart(int fd, std::int64_t size) {
    std::int64_t pos = 0;
    unsigned char tag[10];
    while (size - pos >= 10 && readExactlyAt(fd, tag, sizeof tag, pos) &&
           std::memcmp(tag, "ID3\x03", 4) == 0) {
        const std::int64_t length =
            10 + ((std::int64_t{tag[6]} & 0x7F) << 21 | (std::int64_t{tag[7]} & 0x7F) << 14 |
                  (std::int64_t{tag[8]} & 0x7F) << 7 | (tag[9] & 0x7F));
        if (pos + length >= size) {
            break;
        }
        pos += length;
    }
    return pos;
}

/// The checks libvorbis makes of an identification header before it decodes anything.
bool validIdentification(const unsigned char* p, std::size_t length) {
    if (length < 30) {
        return false;
    }
    const unsigned blockSizes = p[28];
    const unsigned shortBlock = blockSizes & 0x0F;
    const unsigned longBlock = blockSizes >> 4;
    return le32(p + 7) == 0 && p[11] != 0 && le32(p + 12) != 0 && le32(p + 12) <= 0x7FFFFFFFu &&
           shortBlock >= 6 && longBlock >= shortBlock && longBlock <= 13 && (p[29] & 1) != 0;
}

} // namespace

std::string damagedOggVorbisHeaders(int fd, std::int64_t size) {
    std::int64_t pos = streamStart(fd, size);
    unsigned char magic[4];
    if (size - pos < 4 || !readExactlyAt(fd, magic, sizeof magic, pos) ||
        std::memcmp(magic, "OggS", 4) != 0) {
        return {};
    }
    // libogg passes over a damaged page and takes a later one for the first, so a damaged first
    // page is refused whatever follows.
    Page page;
    switch (readPage(fd, size, pos, page)) {
    case PageRead::CutShort:
        return "the first page of the Ogg file is cut short";
    case PageRead::Damaged:
        return "the first page of the Ogg file is damaged";
    case PageRead::Whole:
        break;
    }
    // The first packet: the segments up to the first one shorter than 255 bytes. A page that
    // continues a packet begins with its rest, which libogg drops, and the packet after that
    // then starts no stream.
    std::size_t segment = 0;
    std::size_t start = 0;
    bool startsStream = (page.flags & kFirstPage) != 0;
    if ((page.flags & kContinuedPacket) != 0) {
        while (segment < page.lacing.size()) {
            start += page.lacing[segment];
            if (page.lacing[segment++] < 255) {
                break;
            }
        }
        startsStream = false;
    }
    std::size_t length = 0;
    bool complete = false;
    while (segment < page.lacing.size() && !complete) {
        length += page.lacing[segment];
        complete = page.lacing[segment++] < 255;
    }
    static constexpr char kIdentification[] = "\x01vorbis";
    if (length < 7 || std::memcmp(page.body.data() + start, kIdentification, 7) != 0) {
        return {}; // another codec's stream, left to libsndfile
    }
    if (!complete || !startsStream || segment != page.lacing.size()) {
        return "the first page of the Ogg Vorbis file does not hold its identification header "
               "alone";
    }
    if (!validIdentification(page.body.data() + start, length)) {
        return "the Ogg Vorbis identification header is invalid";
    }

    // The comment and setup headers: two more packets of the same stream, pages in sequence.
    const std::uint32_t serial = page.serial;
    std::uint32_t sequence = page.sequence;
    int packets = 0;
    bool inPacket = false;
    while (packets < 2) {
        const std::int64_t at = pos;
        switch (readPage(fd, size, pos, page)) {
        case PageRead::CutShort:
            return "the Ogg Vorbis headers are cut short";
        case PageRead::Damaged:
            return "a page of the Ogg Vorbis headers at byte " + std::to_string(at) + " is damaged";
        case PageRead::Whole:
            break;
        }
        if (page.serial != serial) {
            continue; // a page of another stream in the same file
        }
        if (page.sequence != ++sequence || ((page.flags & kContinuedPacket) != 0) != inPacket) {
            return "a page of the Ogg Vorbis headers is missing";
        }
        for (const unsigned char value : page.lacing) {
            inPacket = value == 255;
            if (!inPacket) {
                ++packets;
            }
        }
    }
    return {};
}

} // namespace zelk
