/*
 * Produces WAV fixtures in two ways: through libsndfile, for files that are well formed, and byte
 * by byte, for headers that libsndfile would not write. The sample writers share openForWrite,
 * which turns a failed open into an exception; handMadeWavHeader only builds bytes in memory,
 * which writeBytes can then put on disk.
 */
#include "wav_fixture.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sndfile.h>
#include <stdexcept>

namespace zelktest {

namespace {

SNDFILE* openForWrite(const std::string& path, int rate, int channels, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // No handle exists after a failed open; a null one asks libsndfile for the error of that
        // open.
        throw std::runtime_error("cannot write fixture " + path + ": " + sf_strerror(nullptr));
    }
    return file;
}

} // namespace

void writeWav(const std::string& path, const std::vector<float>& interleaved, int rate,
              int channels, int format) {
    SNDFILE* file = openForWrite(path, rate, channels, format);
    // Without clipping, float samples beyond full scale could wrap round to the opposite sign when
    // converted to integers.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // libsndfile counts frames here, not samples: 4800 samples on 2 channels are 2400 frames.
    sf_writef_float(file, interleaved.data(),
                    static_cast<sf_count_t>(interleaved.size()) / channels);
    sf_close(file);
}

void writeWav16(const std::string& path, const std::vector<std::int16_t>& interleaved, int rate,
                int channels) {
    SNDFILE* file = openForWrite(path, rate, channels, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    sf_writef_short(file, interleaved.data(),
                    static_cast<sf_count_t>(interleaved.size()) / channels);
    sf_close(file);
}

std::vector<float> sine(std::int64_t frames, int rate, int channels, double hz, double amp) {
    std::vector<float> out(static_cast<std::size_t>(frames * channels));
    for (std::int64_t i = 0; i < frames; ++i) {
        // The phase comes from the frame index rather than a running sum, so rounding errors do
        // not build up over long signals.
        const float v = static_cast<float>(amp * std::sin(2.0 * M_PI * hz * i / rate));
        for (int c = 0; c < channels; ++c) {
            out[static_cast<std::size_t>(i * channels + c)] = v;
        }
    }
    return out;
}

void writeSineWav(const std::string& path, std::int64_t frames, int rate, int channels) {
    writeWav(path, sine(frames, rate, channels), rate, channels, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

namespace {

// Low byte first, as RIFF requires: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// The array type admits only four-character literals; their terminating zero is not written.
void putTag(std::vector<std::uint8_t>& b, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

} // namespace

std::vector<std::uint8_t> handMadeWavHeader(std::uint32_t channels, std::uint32_t rate,
                                            std::uint32_t bits, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> b;
    putTag(b, "RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and size: 4 for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header make 36.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, channels);
    put32(b, rate);
    // Bytes per frame: 2 channels of 16 bits give 4, and at 24000 Hz a byte rate of 96000.
    const std::uint32_t align = channels * (bits / 8);
    put32(b, rate * align);
    put16(b, align);
    put16(b, bits);
    putTag(b, "data");
    // Only the claimed size is written; samples are for the caller to append.
    put32(b, dataBytes);
    return b;
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also sets the fail state, so this catches a path that cannot be opened.
    if (!out) {
        throw std::runtime_error("cannot write fixture " + path);
    }
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace zelktest
