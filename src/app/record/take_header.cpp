#include "record/take_header.hpp"

#include <cstring>
#include <fstream>
#include <system_error>

namespace zelk::record {
namespace {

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

} // namespace

std::array<unsigned char, kTakeHeaderBytes> takeHeaderBytes(const TakeFormat& format,
                                                            std::uint64_t dataBytes) {
    const std::uint32_t data = static_cast<std::uint32_t>(dataBytes);
    const std::uint32_t blockAlign = format.channels * (format.bits / 8u);
    std::array<unsigned char, kTakeHeaderBytes> header{};
    unsigned char* h = header.data();
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + data + (data % 2));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1); // integer PCM
    put16(h + 22, format.channels);
    put32(h + 24, format.rate);
    put32(h + 28, format.rate * blockAlign);
    put16(h + 32, blockAlign);
    put16(h + 34, format.bits);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data);
    return header;
}

TakeRepair repairTakeHeader(const std::filesystem::path& path) {
    std::error_code failed;
    const auto length = std::filesystem::file_size(path, failed);
    if (failed)
        return TakeRepair::Failed;
    std::array<unsigned char, kTakeHeaderBytes> header{};
    {
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
            return TakeRepair::NotATake;
    }
    const unsigned char* h = header.data();
    if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVEfmt ", 8) != 0 ||
        get32(h + 16) != 16 || get16(h + 20) != 1 || std::memcmp(h + 36, "data", 4) != 0)
        return TakeRepair::NotATake;
    TakeFormat format;
    format.channels = static_cast<std::uint16_t>(get16(h + 22));
    format.rate = get32(h + 24);
    format.bits = static_cast<std::uint16_t>(get16(h + 34));
    if (format.channels == 0 || (format.bits != 16 && format.bits != 24))
        return TakeRepair::NotATake;
    const std::uint64_t blockAlign = format.channels * (format.bits / 8u);
    const std::uint64_t dataBytes = (length - kTakeHeaderBytes) / blockAlign * blockAlign;
    const auto repaired = takeHeaderBytes(format, dataBytes);
    const std::uint64_t wantedLength = kTakeHeaderBytes + dataBytes + (dataBytes % 2);
    if (repaired == header && wantedLength == length)
        return TakeRepair::Intact;
    // A frame cut short by the crash is dropped; the pad byte an odd chunk needs is added.
    std::filesystem::resize_file(path, wantedLength, failed);
    if (failed)
        return TakeRepair::Failed;
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out.write(reinterpret_cast<const char*>(repaired.data()), repaired.size()) || !out.flush())
        return TakeRepair::Failed;
    return TakeRepair::Repaired;
}

std::vector<std::filesystem::path> repairTakesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> repaired;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        if (!entry.is_regular_file(failed) || entry.path().extension() != ".wav")
            continue;
        if (repairTakeHeader(entry.path()) == TakeRepair::Repaired)
            repaired.push_back(entry.path());
    }
    return repaired;
}

} // namespace zelk::record
