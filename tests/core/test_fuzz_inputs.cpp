// Replays the fuzzers' committed inputs (the seed corpus and every finding kept as a regression
// case) in the ordinary and the sanitizer builds, with the properties the harnesses check: the
// intake's check and the export's loader agree on every WAV input and on every input of the
// other sound formats (named as their harness names them), the bank reader either
// reads a consistent bank or refuses with an error, and a project read is written and read back
// the same.
#include "audio/sound_loader.hpp"
#include "bank/bank_reader.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "limits.hpp"
#include "project/project_file.hpp"
#include "sound_input_name.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZELK_FUZZ_DIR
#error "ZELK_FUZZ_DIR must name the fuzz folder of the source tree"
#endif

namespace {

namespace fs = std::filesystem;

/// Every file under fuzz/corpus/<kind> and fuzz/regressions/<kind>, sorted.
std::vector<std::string> inputsOf(const std::string& kind) {
    std::vector<std::string> paths;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(ZELK_FUZZ_DIR) / folder / kind;
        if (!fs::is_directory(dir)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                paths.push_back(entry.path().string());
            }
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

/// The intake's check and the export's loader agree on the file at `path`, and an accepted
/// length fits the slots.
void expectCheckedAndLoadedAlike(const std::string& path) {
    std::ostringstream diag;
    const zelk::CheckResult checked = zelk::checkFile(path, diag);
    if (checked.ok()) {
        EXPECT_GE(checked.frames, 0);
        EXPECT_LE(checked.frames, zelk::FRAME_NUM_MAX);
    }
    try {
        const zelk::Sound sound = zelk::loadWorkingSound(path);
        if (checked.ok()) {
            EXPECT_EQ(sound.frameCount(), checked.frames);
        }
    } catch (const zelk::Error& e) {
        EXPECT_FALSE(checked.ok()) << "accepted by the check, refused by the loader: " << e.what();
    }
}

TEST(FuzzInputs, WavInputsAreCheckedAndLoadedAlike) {
    const std::vector<std::string> inputs = inputsOf("wav");
    ASSERT_FALSE(inputs.empty());
    zelktest::TempDir dir;
    // Under a name the intake accepts, as the harness does.
    const std::string path = dir.file("input.wav");
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        fs::copy_file(input, path, fs::copy_options::overwrite_existing);
        expectCheckedAndLoadedAlike(path);
    }
}

TEST(FuzzInputs, SoundFormatInputsAreCheckedAndLoadedAlike) {
    const std::vector<std::string> inputs = inputsOf("formats");
    ASSERT_FALSE(inputs.empty());
    zelktest::TempDir dir;
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        // Under the name the harness gives these bytes.
        const std::vector<std::uint8_t> bytes = zelktest::readBytes(input);
        const std::string extension = zelk::fuzz::extensionForInput(bytes.data(), bytes.size());
        const std::string path = dir.file(extension.empty() ? "input" : "input." + extension);
        zelktest::writeBytes(path, bytes);
        expectCheckedAndLoadedAlike(path);
        fs::remove(path);
    }
}

TEST(FuzzInputs, BankInputsAreReadOrRefused) {
    const std::vector<std::string> inputs = inputsOf("bank");
    ASSERT_FALSE(inputs.empty());
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const std::vector<std::uint8_t> bytes = zelktest::readBytes(input);
        try {
            const zelk::bank::BankContents bank = zelk::bank::readBank(bytes, input);
            EXPECT_EQ(bank.codes.size(), static_cast<std::size_t>(bank.sampleCount));
            for (const zelk::bank::SoundEntry& sound : bank.sounds) {
                EXPECT_EQ(zelk::bank::decodeSound(bank, sound).size(),
                          static_cast<std::size_t>(sound.length));
            }
        } catch (const zelk::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(input, 0), 0u) << e.what();
        }
    }
}

TEST(FuzzInputs, ProjectsAreRefusedOrReadBackAsWritten) {
    const std::vector<std::string> inputs = inputsOf("project");
    ASSERT_FALSE(inputs.empty());
    const std::string path = "/fuzz/songs/set.zsc";
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const std::vector<std::uint8_t> bytes = zelktest::readBytes(input);
        zelk::project::Project project;
        try {
            project = zelk::project::parseProject(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
        } catch (const zelk::Error&) {
            continue;
        }
        const std::string text = zelk::project::projectText(project, path);
        EXPECT_EQ(zelk::project::parseProject(text, path), project) << text;
    }
}

} // namespace
