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
        throw std::runtime_error("cannot write fixture " + path + ": " + sf_strerror(nullptr));
    }
    return file;
}

} // namespace

void writeWav(const std::string& path, const std::vector<float>& interleaved, int rate,
              int channels, int format) {
    SNDFILE* file = openForWrite(path, rate, channels, format);
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(interleaved.size()) / channels);
    sf_close(file);
}

void writeWav16(const std::string& path, const std::vector<std::int16_t>& interleaved, int rate,
                int channels) {
    SNDFILE* file = openForWrite(path, rate, channels, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    sf_writef_short(file, interleaved.data(), static_cast<sf_count_t>(interleaved.size()) / channels);
    sf_close(file);
}

std::vector<float> sine(std::int64_t frames, int rate, int channels, double hz, double amp) {
    std::vector<float> out(static_cast<std::size_t>(frames * channels));
    for (std::int64_t i = 0; i < frames; ++i) {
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

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace zelktest
