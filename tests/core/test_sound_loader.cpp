// Loading a WAV file into the working format: frame counts, exact pass-through, channel mixing,
// the sample formats libsndfile decodes, resampling quality, saturation, refusals, the header
// probe, and the gain.
#include "audio/sound.hpp"
#include "audio/sound_loader.hpp"
#include "broken_wavs.hpp"
#include "error.hpp"
#include "limits.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <sndfile.h>
#include <soxr.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using zelk::convertedFrameCount;
using zelk::loadWorkingSound;
using zelk::probeWorkingFrameCount;
using zelktest::handMadeWavHeader;
using zelktest::TempDir;
using zelktest::writeBytes;

namespace {

/// n × 24000 / rate rounded half up, computed the plain way for counts small enough not to
/// overflow.
std::int64_t halfUp(std::int64_t n, int rate) {
    return (n * 48000 + rate) / (2 * rate);
}

/// Writes exactly these values with libsndfile, without the fixture's clipping, so that
/// out-of-range and non-finite floats reach the file.
void writeFloats(const std::string& path, const std::vector<float>& samples, int rate, int channels,
                 int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
    sf_close(file);
}

void writeInts(const std::string& path, const std::vector<int>& samples, int format) {
    SF_INFO info{};
    info.samplerate = zelk::SAMPLE_RATE;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_writef_int(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

/// A file of `size` bytes that begins with `header` and holds no data blocks on disk.
void writeSparse(const std::string& path, const std::vector<std::uint8_t>& header,
                 std::int64_t size) {
    writeBytes(path, header);
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

struct Tone {
    double amplitude; ///< of the fitted sine, full scale 1.0
    double residual;  ///< RMS of what the sine does not explain, full scale 1.0
    double rms;       ///< of the whole signal, full scale 1.0
};

/// Fits a sine of `hz` to the middle of a 24 kHz signal, away from the filter's edges.
Tone measureTone(const std::vector<std::int16_t>& y, double hz) {
    const std::size_t skip = 480;
    const std::size_t n = y.size() - 2 * skip;
    double s = 0;
    double c = 0;
    double energy = 0;
    for (std::size_t i = skip; i < skip + n; ++i) {
        const double phase = 2.0 * M_PI * hz * static_cast<double>(i) / zelk::SAMPLE_RATE;
        const double v = y[i] / 32768.0;
        s += v * std::sin(phase);
        c += v * std::cos(phase);
        energy += v * v;
    }
    s *= 2.0 / static_cast<double>(n);
    c *= 2.0 / static_cast<double>(n);
    double residual = 0;
    for (std::size_t i = skip; i < skip + n; ++i) {
        const double phase = 2.0 * M_PI * hz * static_cast<double>(i) / zelk::SAMPLE_RATE;
        const double d = y[i] / 32768.0 - (s * std::sin(phase) + c * std::cos(phase));
        residual += d * d;
    }
    return {std::hypot(s, c), std::sqrt(residual / static_cast<double>(n)),
            std::sqrt(energy / static_cast<double>(n))};
}

} // namespace

TEST(ConvertedFrameCount, RoundsHalfUpInExactIntegers) {
    struct Case {
        std::int64_t frames;
        int rate;
        std::int64_t expected;
    };
    const Case cases[] = {
        {0, 44100, 0},
        {1, 44100, 1},         // 0.544
        {1, 96000, 0},         // 0.25
        {2, 96000, 1},         // 0.5 goes up
        {1, 48000, 1},         // 0.5 goes up
        {3, 48000, 2},         // 1.5 goes up
        {1, 11025, 2},         // 2.177
        {66150, 44100, 36000}, // 1.5 s
        {2205000, 44100, 1200000},
        {2205001, 44100, 1200001}, // 1,200,000.544
        {147, 44100, 80},          // 80 exactly
        {1000, 24000, 1000},
        {std::int64_t{1} << 40, 48000, std::int64_t{1} << 39},
        // Beyond what the result can hold: saturates instead of wrapping.
        {std::numeric_limits<std::int64_t>::max(), 8000, std::numeric_limits<std::int64_t>::max()},
        {-5, 44100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertedFrameCount(c.frames, c.rate), c.expected)
            << c.frames << " frames at " << c.rate << " Hz";
    }
}

TEST(LoadWorkingSound, FrameCountFollowsTheFormulaAndTheProbeAgrees) {
    TempDir dir;
    for (const int rate : {8000, 11025, 22050, 24000, 44100, 48000, 96000}) {
        for (const std::int64_t frames : {0, 1, 2, 3, 7, 1000, 36001}) {
            const std::string path =
                dir.file(std::to_string(rate) + "_" + std::to_string(frames) + ".wav");
            std::vector<std::int16_t> stereo(static_cast<std::size_t>(frames) * 2, 1000);
            zelktest::writeWav16(path, stereo, rate, 2);
            const zelk::Sound sound = loadWorkingSound(path);
            SCOPED_TRACE(path);
            EXPECT_EQ(sound.frameCount(), halfUp(frames, rate));
            EXPECT_EQ(probeWorkingFrameCount(path), sound.frameCount());
        }
    }
}

TEST(LoadWorkingSound, WorkingFormatPassesThroughBitForBit) {
    TempDir dir;
    // Long enough to be read in many pieces.
    std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 12345, -12346, 2, -2};
    for (int i = 0; i < 100000; ++i) {
        samples.push_back(static_cast<std::int16_t>((i * 7919) % 65536 - 32768));
    }
    const std::string path = dir.file("exact.wav");
    zelktest::writeWav16(path, samples, zelk::SAMPLE_RATE, 1);
    EXPECT_EQ(loadWorkingSound(path).samples, samples);

    // Two equal channels mix to the same samples.
    std::vector<std::int16_t> stereo;
    for (const std::int16_t v : samples) {
        stereo.insert(stereo.end(), {v, v});
    }
    const std::string stereoPath = dir.file("exact_stereo.wav");
    zelktest::writeWav16(stereoPath, stereo, zelk::SAMPLE_RATE, 2);
    EXPECT_EQ(loadWorkingSound(stereoPath).samples, samples);
}

TEST(LoadWorkingSound, ChannelsAreMixedByTheirMeanRoundedToNearestEven) {
    TempDir dir;
    struct Case {
        std::vector<std::int16_t> frame;
        std::int16_t expected;
    };
    const std::vector<Case> cases = {
        {{1000, 3000}, 2000},
        {{1, 2}, 2},
        {{3, 4}, 4}, // halves to even
        {{-1, -2}, -2},
        {{-3, 0}, -2},
        {{-32768, 32767}, 0},
        {{32767, 32767}, 32767},
        {{-32768, -32768}, -32768},
        {{1, 2, 4}, 2},
        {{-100, 0, 100, 200}, 50},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const int channels = static_cast<int>(c.frame.size());
        std::vector<std::int16_t> interleaved;
        for (int i = 0; i < 3; ++i) {
            interleaved.insert(interleaved.end(), c.frame.begin(), c.frame.end());
        }
        const std::string path = dir.file("mix" + std::to_string(k) + ".wav");
        zelktest::writeWav16(path, interleaved, zelk::SAMPLE_RATE, channels);
        const zelk::Sound sound = loadWorkingSound(path);
        EXPECT_EQ(sound.samples, std::vector<std::int16_t>(3, c.expected)) << "case " << k;
    }
}

TEST(LoadWorkingSound, DecodesEverySampleFormatOfTheWavContainers) {
    TempDir dir;
    constexpr int kLossy = -1;
    struct Case {
        const char* name;
        int format;
        int tolerance; ///< largest error in 16-bit steps, or kLossy: compare the tone only
    };
    const Case cases[] = {
        {"u8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 256},
        {"pcm16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
        {"pcm24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1},
        {"pcm32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1},
        {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},
        {"double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1},
        {"wavex16", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 1},
        {"wavex24", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 1},
        {"wavexfloat", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 1},
        {"rf64_16", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 1},
        {"rf64_24", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 1},
        {"ulaw", SF_FORMAT_WAV | SF_FORMAT_ULAW, kLossy},
        {"alaw", SF_FORMAT_WAV | SF_FORMAT_ALAW, kLossy},
        {"ima_adpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, kLossy},
        {"ms_adpcm", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, kLossy},
        {"gsm610", SF_FORMAT_WAV | SF_FORMAT_GSM610, kLossy},
    };
    const std::int64_t frames = 4800;
    const double hz = 500.0;
    const std::vector<float> tone = zelktest::sine(frames, zelk::SAMPLE_RATE, 1, hz, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".wav");
        zelktest::writeWav(path, tone, zelk::SAMPLE_RATE, 1, c.format);
        const zelk::Sound sound = loadWorkingSound(path);
        // Block codecs pad their last block with silence.
        ASSERT_GE(sound.frameCount(), frames);
        EXPECT_EQ(probeWorkingFrameCount(path), sound.frameCount());
        if (c.tolerance == kLossy) {
            std::vector<std::int16_t> head(sound.samples.begin(), sound.samples.begin() + frames);
            const Tone measured = measureTone(head, hz);
            EXPECT_NEAR(measured.amplitude, 0.5, 0.02);
            EXPECT_LT(measured.residual, 0.02);
            continue;
        }
        int worst = 0;
        for (std::int64_t i = 0; i < frames; ++i) {
            const int expected = static_cast<int>(std::nearbyint(tone[i] * 32768.0));
            worst = std::max(worst, std::abs(sound.samples[i] - expected));
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(LoadWorkingSound, WideIntegersRoundToNearest16BitValue) {
    TempDir dir;
    // 32-bit values, whose top 16 bits are the 16-bit sample: 0x8000 below is half a step.
    const std::vector<int> in{
        0x00008000,  0x00018000,  0x00007FFF, 0x00008001,
        -0x00008000, -0x00018000, 0x7FFFFFFF, std::numeric_limits<int>::min()};
    const std::string path32 = dir.file("i32.wav");
    writeInts(path32, in, SF_FORMAT_WAV | SF_FORMAT_PCM_32);
    EXPECT_EQ(loadWorkingSound(path32).samples,
              (std::vector<std::int16_t>{0, 2, 0, 1, 0, -2, 32767, -32768}));
    // 24-bit files keep the top 24 bits, so 0x8001 is an exact half there.
    const std::string path24 = dir.file("i24.wav");
    writeInts(path24, in, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    EXPECT_EQ(loadWorkingSound(path24).samples,
              (std::vector<std::int16_t>{0, 2, 0, 0, 0, -2, 32767, -32768}));
}

TEST(LoadWorkingSound, OutOfRangeFloatsSaturateAndNonFiniteValuesAreTamed) {
    TempDir dir;
    const float inf = std::numeric_limits<float>::infinity();
    const float huge = std::numeric_limits<float>::max();
    const std::vector<float> in{1.5f, -1.5f, 1.0f, -1.0f, 0.5f, 100.0f, std::nanf(""), inf, -inf};
    const std::vector<std::int16_t> expected{32767, -32768, 32767, -32768, 16384,
                                             32767, 0,      32767, -32768};
    const std::string path = dir.file("float.wav");
    writeFloats(path, in, zelk::SAMPLE_RATE, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(loadWorkingSound(path).samples, expected);

    // Through the resampler: a few wild values must not spread NaN over the whole sound.
    std::vector<float> wild(4410, 0.25f);
    wild[1000] = std::nanf("");
    wild[2000] = inf;
    wild[3000] = huge;
    wild[3001] = huge;
    const std::string wildPath = dir.file("wild.wav");
    writeFloats(wildPath, wild, 44100, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const zelk::Sound sound = loadWorkingSound(wildPath);
    ASSERT_EQ(sound.frameCount(), 2400);
    // Far from the wild values the level is the file's: 0.25 of full scale.
    EXPECT_NEAR(sound.samples[300], 8192, 2);
    EXPECT_NEAR(sound.samples[2300], 8192, 2);
}

TEST(LoadWorkingSound, OvershootOfTheResamplerSaturatesWithoutWrapping) {
    TempDir dir;
    // A full-scale square wave rings above full scale after the low-pass filter: the ringing
    // must clip, not wrap round to the other sign.
    const int rate = 44100;
    std::vector<float> square(rate / 2);
    for (std::size_t i = 0; i < square.size(); ++i) {
        square[i] = (i / 441) % 2 == 0 ? 1.0f : -1.0f;
    }
    const std::string path = dir.file("square.wav");
    writeFloats(path, square, rate, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const zelk::Sound sound = loadWorkingSound(path);
    ASSERT_EQ(sound.frameCount(), 12000);
    // Inside each half period, away from the edges, every sample keeps the sign of the input.
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        const std::size_t inHalf = i % 240;
        if (inHalf < 20 || inHalf > 220) {
            continue;
        }
        const bool positive = (i / 240) % 2 == 0;
        EXPECT_EQ(sound.samples[i] > 0, positive) << "sample " << i;
    }
    EXPECT_EQ(*std::max_element(sound.samples.begin(), sound.samples.end()), 32767);
    EXPECT_EQ(*std::min_element(sound.samples.begin(), sound.samples.end()), -32768);
}

TEST(LoadWorkingSound, ResampledSamplesAreTheFilterOutputRoundedToNearestEven) {
    // Every resampled sample is the high-quality filter's float output rounded once, ties to
    // even, and saturated. soxr's own 16-bit output (no dither) differs by one step on a few
    // samples at 44.1 kHz, so the quantising after it must stay ours; a mono float file feeds
    // the filter the very values the test resamples itself.
    TempDir dir;
    for (const int rate : {44100, 48000, 22050}) {
        SCOPED_TRACE(rate);
        std::vector<float> input(static_cast<std::size_t>(rate));
        for (std::size_t i = 0; i < input.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            input[i] = static_cast<float>(0.6 * std::sin(2 * M_PI * 440 * t) +
                                          0.5 * std::sin(2 * M_PI * 3001 * t));
        }
        const std::string path = dir.file("tone" + std::to_string(rate) + ".wav");
        writeFloats(path, input, rate, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        std::vector<float> filtered(static_cast<std::size_t>(zelk::SAMPLE_RATE) + 64);
        std::size_t done = 0;
        ASSERT_EQ(soxr_oneshot(rate, zelk::SAMPLE_RATE, 1, input.data(), input.size(), nullptr,
                               filtered.data(), filtered.size(), &done, &io, &quality, nullptr),
                  nullptr);
        filtered.resize(static_cast<std::size_t>(zelk::SAMPLE_RATE), 0.0f);

        const zelk::Sound sound = loadWorkingSound(path);
        ASSERT_EQ(sound.samples.size(), filtered.size());
        int mismatches = 0;
        for (std::size_t i = 0; i < filtered.size(); ++i) {
            const float scaled = std::clamp(filtered[i] * 32768.0f, -32768.0f, 32767.0f);
            const auto expected = static_cast<std::int16_t>(std::nearbyint(scaled));
            if (sound.samples[i] != expected && ++mismatches <= 3) {
                ADD_FAILURE() << "sample " << i << ": " << sound.samples[i] << ", filter gave "
                              << scaled;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(LoadWorkingSound, ResamplingKeepsTonesBelow12kHzAndRemovesTonesAbove) {
    TempDir dir;
    struct Case {
        int rate;
        double hz;
        bool kept;
    };
    const Case cases[] = {
        {44100, 1000.0, true},   {48000, 1000.0, true},   {44100, 5000.0, true},
        {96000, 9000.0, true},   {22050, 440.0, true},    {8000, 3000.0, true},
        {44100, 14000.0, false}, {48000, 13000.0, false}, {48000, 20000.0, false},
        {96000, 30000.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz file, " + std::to_string(c.hz) + " Hz tone");
        const std::string path = dir.file("tone.wav");
        // Stereo, so that the mix runs before the resampler too.
        zelktest::writeWav(path, zelktest::sine(c.rate, c.rate, 2, c.hz, 0.5), c.rate, 2,
                           SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        const zelk::Sound sound = loadWorkingSound(path);
        ASSERT_EQ(sound.frameCount(), zelk::SAMPLE_RATE);
        const Tone tone = measureTone(sound.samples, c.hz);
        if (c.kept) {
            EXPECT_NEAR(tone.amplitude, 0.5, 0.005);
            EXPECT_LT(tone.residual, 1e-3);
        } else {
            // An unfiltered tone would fold back below 12 kHz at full strength.
            EXPECT_LT(tone.rms, 1e-4);
        }
    }
}

TEST(LoadWorkingSound, LoadingTwiceGivesTheSameSamples) {
    TempDir dir;
    const std::string a = dir.file("a.wav");
    const std::string b = dir.file("b.wav");
    zelktest::writeWav(a, zelktest::sine(66150, 44100, 2, 1234.5, 0.7), 44100, 2,
                       SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    zelktest::writeWav(b, zelktest::sine(50000, 48000, 1, 300.0, 0.9), 48000, 1,
                       SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    // The resampler is kept between files of the same rate: a reused one, a fresh one after
    // another rate, and the very first must all give the same samples.
    const auto first = loadWorkingSound(a).samples;
    EXPECT_EQ(loadWorkingSound(a).samples, first);
    const auto other = loadWorkingSound(b).samples;
    EXPECT_EQ(loadWorkingSound(a).samples, first);
    EXPECT_EQ(loadWorkingSound(b).samples, other);
}

TEST(LoadWorkingSound, RefusesWhatIsNotAReadableWavFile) {
    TempDir dir;
    struct Case {
        std::string name;
        std::string reason; ///< part of the message after the file name
    };
    const std::vector<float> tone = zelktest::sine(1000, 44100, 1);
    zelktest::writeWav(dir.file("aiff.wav"), tone, 44100, 1, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
    zelktest::writeWav(dir.file("flac.wav"), tone, 44100, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    zelktest::writeWav(dir.file("ogg.wav"), tone, 44100, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    zelktest::writeWav(dir.file("au.wav"), tone, 44100, 1, SF_FORMAT_AU | SF_FORMAT_PCM_16);
    writeBytes(dir.file("empty.wav"), {});
    std::vector<std::uint8_t> garbage(1000);
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    writeBytes(dir.file("garbage.wav"), garbage);
    std::vector<std::uint8_t> noData = handMadeWavHeader(1, 44100, 16, 0);
    noData.resize(36); // cut before the data chunk
    writeBytes(dir.file("nodata.wav"), noData);
    const Case cases[] = {
        {"aiff.wav", "not a WAV file (it holds AIFF"},
        {"flac.wav", "not a WAV file (it holds FLAC"},
        {"ogg.wav", "not a WAV file (it holds Ogg Vorbis"},
        {"au.wav", "not a WAV file"},
        {"missing.wav", "No such file or directory"},
        {"empty.wav", "cannot be read as a WAV file"},
        {"garbage.wav", "Format not recognised"},
        {"nodata.wav", "cannot be read as a WAV file"},
        {"", "cannot be read as a WAV file"}, // the folder itself
    };
    for (const Case& c : cases) {
        const std::string path = c.name.empty() ? dir.path() : dir.file(c.name);
        SCOPED_TRACE(path);
        for (int probe = 0; probe < 2; ++probe) {
            try {
                if (probe == 1) {
                    probeWorkingFrameCount(path);
                } else {
                    loadWorkingSound(path);
                }
                ADD_FAILURE() << "accepted";
            } catch (const zelk::Error& e) {
                const std::string text = e.what();
                EXPECT_EQ(text.rfind(path + ": ", 0), 0u) << text;
                EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            }
        }
    }
}

TEST(LoadWorkingSound, RefusesAbsurdHeadersWithoutCrashing) {
    TempDir dir;
    struct Case {
        const char* name;
        std::uint32_t channels;
        std::uint32_t rate;
    };
    const Case cases[] = {
        {"rate0", 1, 0},
        {"rate1", 1, 1},
        {"rate_huge", 1, 2000000000},
        {"channels0", 0, 44100},
        {"channels_many", 60000, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".wav");
        std::vector<std::uint8_t> bytes = handMadeWavHeader(c.channels, c.rate, 16, 4000);
        bytes.resize(bytes.size() + 4000, 0);
        writeBytes(path, bytes);
        EXPECT_THROW(probeWorkingFrameCount(path), zelk::Error);
        EXPECT_THROW(loadWorkingSound(path), zelk::Error);
    }
}

TEST(LoadWorkingSound, DataShorterThanTheHeaderClaimsGivesTheFramesPresent) {
    TempDir dir;
    const std::string path = dir.file("short.wav");
    std::vector<std::uint8_t> bytes = handMadeWavHeader(1, 24000, 16, 2'000'000'000);
    for (std::uint8_t i = 0; i < 100; ++i) {
        bytes.insert(bytes.end(), {i, 0}); // sample i, little-endian
    }
    writeBytes(path, bytes);
    const zelk::Sound sound = loadWorkingSound(path);
    ASSERT_EQ(sound.frameCount(), 100);
    EXPECT_EQ(sound.samples[99], 99);
}

TEST(ProbeWorkingFrameCount, ReadsTheLengthOfAHugeFileFromItsHeaderAlone) {
    TempDir dir;
    // About 4 GB of 44.1 kHz stereo on paper, no data blocks on disk: only the header is read.
    const std::uint32_t dataBytes = 0xFFFFFEC0u;
    const std::string path = dir.file("huge.wav");
    writeSparse(path, handMadeWavHeader(2, 44100, 16, dataBytes), 44 + std::int64_t{dataBytes});
    EXPECT_EQ(probeWorkingFrameCount(path), halfUp(dataBytes / 4, 44100));
}

TEST(ApplyGain, ScalesRoundsAndSaturates) {
    struct Case {
        double dB;
        std::int16_t in;
        std::int16_t expected;
    };
    const Case cases[] = {
        {-5.0, 10000, 5623}, {-5.0, 32767, 18426},  {-5.0, -32768, -18427}, {-5.0, 0, 0},
        {-5.0, 1, 1},        {-5.0, -1, -1},        {-5.0, 8, 4},           {-5.0, -8, -4},
        {6.0, 30000, 32767}, {6.0, -30000, -32768}, {0.0, -32768, -32768},
    };
    for (const Case& c : cases) {
        zelk::Sound sound;
        sound.samples = {c.in};
        zelk::applyGain(sound, c.dB);
        EXPECT_EQ(sound.samples[0], c.expected) << c.in << " at " << c.dB << " dB";
        EXPECT_EQ(sound.frameCount(), 1);
    }
    EXPECT_DOUBLE_EQ(std::pow(10.0, -5.0 / 20.0), 0.5623413251903491);
}

// libsndfile keeps the reason of a failed open in one variable for the whole process: files
// refused on several threads at once must each keep their own reason.
TEST(LoadWorkingSound, FilesRefusedOnManyThreadsKeepTheirOwnReasons) {
    TempDir dir;
    const auto kinds = zelktest::brokenWavs();
    std::vector<std::string> paths;
    std::vector<std::string> reasons;
    for (int copy = 0; copy < 8; ++copy) {
        for (const auto& kind : kinds) {
            paths.push_back(dir.file(std::string(kind.kind) + "_" + std::to_string(copy) + ".wav"));
            reasons.push_back(kind.reason);
            writeBytes(paths.back(), kind.bytes);
        }
    }
    constexpr int kThreads = 8;
    constexpr int kRounds = 50;
    std::vector<std::string> wrong(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < kRounds && wrong[t].empty(); ++round) {
                    for (std::size_t k = 0; k < paths.size(); ++k) {
                        const std::size_t i = (k + static_cast<std::size_t>(t) * 7) % paths.size();
                        const std::string expected =
                            paths[i] + ": cannot be read as a WAV file: " + reasons[i];
                        try {
                            probeWorkingFrameCount(paths[i]);
                            wrong[t] = paths[i] + ": accepted";
                        } catch (const zelk::Error& e) {
                            if (e.what() != expected) {
                                wrong[t] = e.what();
                            }
                        }
                    }
                }
            });
        }
    }
    for (const std::string& text : wrong) {
        EXPECT_EQ(text, "");
    }
}
