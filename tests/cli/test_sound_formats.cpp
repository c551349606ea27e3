// `build` with every sound format besides WAV, end to end: each file is made from one WAV file by
// sox or ffmpeg when the suite starts. A lossless file must give exactly the WAV file's bank; a
// lossy one the WAV file's length, and a sound close to it (what `extract` writes of both banks
// is compared), so that a wrong rate or channel mix shows.
#include "run_cli.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sndfile.h>
#include <string>
#include <vector>

namespace {

using zelktest::kErrorPrefix;
using zelktest::kExitFailure;
using zelktest::kExitOk;
using zelktest::readBytes;
using zelktest::runCli;
using zelktest::TempDir;

constexpr int kRate = 44100;
constexpr int kFrames = kRate; // one second: 24,000 frames once converted

/// Runs a shell command of the fixture step; the test cannot go on without its file.
void shell(const std::string& command) {
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

/// The samples of a mono 16-bit WAV file, as `extract` writes them.
std::vector<std::int16_t> readMono16(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return {};
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    samples.resize(static_cast<std::size_t>(sf_readf_short(file, samples.data(), info.frames)));
    sf_close(file);
    return samples;
}

/// Signal to noise of `got` against `want` in dB, over the common length.
double snrDb(const std::vector<std::int16_t>& want, const std::vector<std::int16_t>& got) {
    double signal = 0.0;
    double noise = 0.0;
    for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
        const double w = want[i];
        const double g = got[i];
        signal += w * w;
        noise += (g - w) * (g - w);
    }
    return 10.0 * std::log10(signal / std::max(noise, 1.0));
}

class SoundFormats : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        // Two channels of different tones, so that taking one channel for the mean of both
        // shows as noise.
        std::vector<float> stereo(2 * kFrames);
        for (int i = 0; i < kFrames; ++i) {
            stereo[2 * i] = static_cast<float>(0.4 * std::sin(2 * M_PI * 440.0 * i / kRate));
            stereo[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 1250.0 * i / kRate));
        }
        zelktest::writeWav(file("tone.wav"), stereo, kRate, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        zelktest::writeWav(file("tone24.wav"), zelktest::sine(48000, 48000, 1, 330.0, 0.6), 48000,
                           1, SF_FORMAT_WAV | SF_FORMAT_PCM_24);

        const std::string wav = quoted(file("tone.wav"));
        const std::string ffmpeg = "ffmpeg -nostdin -loglevel error -y -i " + wav;
        shell("sox " + wav + " " + quoted(file("tone.flac")));
        shell("sox " + quoted(file("tone24.wav")) + " " + quoted(file("tone24.flac")));
        shell("sox " + wav + " " + quoted(file("tone.aiff")));
        shell("sox " + wav + " -t aiff " + quoted(file("TONE.AIF")));
        shell("sox " + wav + " " + quoted(file("tone.caf")));
        shell("sox " + wav + " " + quoted(file("tone.w64")));
        // ffmpeg's ALAC in CAF leaves out the bit depth that libsndfile needs, so the ALAC file
        // comes from libsndfile's own encoder.
        zelktest::writeWav(file("alac.caf"), stereo, kRate, 2, SF_FORMAT_CAF | SF_FORMAT_ALAC_16);
        shell(ffmpeg + " -c:a libvorbis " + quoted(file("tone.ogg")));
        shell(ffmpeg + " -c:a libopus " + quoted(file("tone.opus")));
        shell(ffmpeg + " -c:a libopus " + quoted(file("opus.oga")));
        shell(ffmpeg + " -c:a libmp3lame -b:a 192k " + quoted(file("tone.mp3")));
        shell(ffmpeg + " -c:a libmp3lame -b:a 192k " + quoted(file("LOUD.Mp3")));

        // Damaged and mislabelled files.
        std::filesystem::copy_file(file("tone.flac"), file("flac-inside.aiff"));
        std::filesystem::copy_file(file("tone.flac"), file("flac-inside.wav"));
        std::filesystem::copy_file(file("tone.wav"), file("wav-inside.mp3"));
        std::filesystem::copy_file(file("tone.ogg"), file("vorbis-inside.opus"));
        for (const char* name :
             {"tone.flac", "tone.mp3", "tone.wav", "tone.aiff", "tone.w64", "tone.caf"}) {
            auto bytes = readBytes(file(name));
            bytes.resize(bytes.size() / 2);
            zelktest::writeBytes(file(std::string("cut-") + name), bytes);
        }
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::string file(const std::string& name) { return dir_->file(name); }

    /// The bank `build` writes of `input` alone; fails the test when it is refused.
    static std::vector<std::uint8_t> bankOf(const std::string& input) {
        const std::string out = file(input + ".mid");
        const auto run = runCli({"build", "-o", out, file(input)});
        EXPECT_EQ(run.exitCode, kExitOk) << run.err;
        return readBytes(out);
    }

    /// What the synthesizer holds of `input`'s sound: `extract` of its bank.
    static std::vector<std::int16_t> heldSoundOf(const std::string& input) {
        bankOf(input);
        const std::string folder = file(input + ".sounds");
        std::filesystem::remove_all(folder);
        const auto run = runCli({"extract", file(input + ".mid"), "-d", folder});
        EXPECT_EQ(run.exitCode, kExitOk) << run.err;
        return readMono16(folder + "/00.wav");
    }

    static std::unique_ptr<TempDir> dir_;
};

std::unique_ptr<TempDir> SoundFormats::dir_;

TEST_F(SoundFormats, LosslessFilesGiveTheWavFilesBankByteForByte) {
    const std::vector<std::uint8_t> wavBank = bankOf("tone.wav");
    ASSERT_FALSE(wavBank.empty());
    for (const char* name :
         {"tone.flac", "tone.aiff", "TONE.AIF", "tone.caf", "alac.caf", "tone.w64"}) {
        EXPECT_EQ(bankOf(name), wavBank) << name;
    }
    EXPECT_EQ(bankOf("tone24.flac"), bankOf("tone24.wav"));
}

TEST_F(SoundFormats, LossyFilesKeepTheLengthAndCloseToTheSound) {
    const std::vector<std::int16_t> wav = heldSoundOf("tone.wav");
    ASSERT_EQ(wav.size(), 24000u);
    // These encoders keep 26 dB or more; a wrong rate or channel mix falls near 0 dB.
    constexpr double kFloorDb = 12.0;
    for (const char* name : {"tone.ogg", "tone.opus", "opus.oga", "tone.mp3", "LOUD.Mp3"}) {
        const std::vector<std::int16_t> sound = heldSoundOf(name);
        EXPECT_EQ(sound.size(), wav.size()) << name;
        EXPECT_GT(snrDb(wav, sound), kFloorDb) << name;
    }
}

TEST_F(SoundFormats, RefusesContentOtherThanTheNameSaysAndCutOffFiles) {
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"flac-inside.aiff", ": not an AIFF file (it holds FLAC"},
        {"flac-inside.wav", ": not a WAV file (it holds FLAC"},
        {"wav-inside.mp3", ": not an MP3 file (it holds WAV"},
        {"vorbis-inside.opus", ": not an Opus file (it holds Ogg Vorbis data)"},
        {"cut-tone.flac", ": the file ends after "},
        // The header's length against the whole frames of 16-bit stereo left after it: half
        // the file, less the header's share (sox's CAF header is padded to 4 KiB).
        {"cut-tone.wav", ": the file ends after 22044 of the 44100 frames its header gives"},
        {"cut-tone.aiff", ": the file ends after 22039 of the 44100 frames its header gives"},
        {"cut-tone.w64", ": the file ends after 22037 of the 44100 frames its header gives"},
        {"cut-tone.caf", ": the file ends after "},
    };
    for (const Case& c : cases) {
        const auto run = runCli({"build", "-o", file("refused.mid"), file(c.name)});
        EXPECT_EQ(run.exitCode, kExitFailure) << c.name;
        EXPECT_NE(run.err.find(kErrorPrefix + file(c.name) + c.reason), std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(file("refused.mid"))) << c.name;
    }
}

TEST_F(SoundFormats, CutOffMp3FileIsTakenForWhatItsDecodingGives) {
    // An MP3 file has no length of its own beyond an encoder's estimate: a shorter stream is
    // still a stream, as every player takes it.
    const std::vector<std::int16_t> whole = heldSoundOf("tone.mp3");
    const std::vector<std::int16_t> cut = heldSoundOf("cut-tone.mp3");
    EXPECT_GT(cut.size(), 0u);
    EXPECT_LT(cut.size(), whole.size());
}

TEST_F(SoundFormats, HelpListsTheFormatsThisBuildReads) {
    const auto run = runCli({"--help"});
    EXPECT_EQ(run.exitCode, kExitOk);
    EXPECT_NE(run.out.find("Sound files:\n  WAV (.wav), FLAC (.flac), AIFF (.aif .aiff), CAF"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("MP3 (.mp3)"), std::string::npos);
}

} // namespace
