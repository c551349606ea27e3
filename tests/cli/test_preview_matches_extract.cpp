// What the window lets a user hear before sending is what `extract` gets back out of the file:
// the decoded preview of every slot equals, sample for sample, the WAV file that `extract`
// writes for that slot from the exported bank.
#include "preview/sound_preview.hpp"
#include "run_cli.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <string>
#include <vector>

namespace {

using zelktest::concat;
using zelktest::runCli;

std::vector<std::int16_t> readMono16(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr || info.channels != 1 || info.samplerate != 24000) {
        ADD_FAILURE() << path << ": not a 24 kHz mono file";
        if (file != nullptr) {
            sf_close(file);
        }
        return {};
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

TEST(PreviewMatchesExtract, EverySlotSampleForSample) {
    zelktest::TempDir dir;
    const std::vector<std::string> inputs = {dir.file("a.wav"), dir.file("b.wav"),
                                             dir.file("c.wav")};
    zelktest::writeWav(inputs[0], zelktest::sine(30000, 44100, 2, 440.0, 0.9), 44100, 2,
                       SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    // A full-scale sine clips in the conversion; a short one fills part of a section.
    zelktest::writeWav(inputs[1], zelktest::sine(5000, 48000, 1, 1000.0, 1.0), 48000, 1,
                       SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    zelktest::writeSineWav(inputs[2], 777);
    for (const bool gain : {true, false}) {
        SCOPED_TRACE(gain ? "gain on" : "--no-gain");
        const std::string bank = dir.file(gain ? "gain.mid" : "nogain.mid");
        const std::string folder = dir.file(gain ? "gain" : "nogain");
        std::vector<std::string> build = {"build", "-o", bank};
        if (!gain) {
            build.push_back("--no-gain");
        }
        ASSERT_EQ(runCli(concat(build, inputs)).exitCode, zelktest::kExitOk);
        ASSERT_EQ(runCli({"extract", bank, "-d", folder}).exitCode, zelktest::kExitOk);
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            SCOPED_TRACE(inputs[k]);
            const auto preview =
                zelk::preview::previewSource(zelk::SoundSource::wav(inputs[k]), gain);
            char name[32];
            std::snprintf(name, sizeof name, "/%02zu.wav", k);
            EXPECT_EQ(preview.held, readMono16(folder + name));
        }
    }
}

} // namespace
