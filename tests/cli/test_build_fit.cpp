// `build --fit` and `project --fit` end to end: inputs within the target are written as without
// it; a list that fits once its silence is cut gets exactly the silence trim; a longer one is
// compressed evenly and within the target; one that cannot fit is refused with the seconds
// still missing and nothing written.
#include "limits.hpp"
#include "run_cli.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zelktest::kExitFailure;
using zelktest::kExitOk;
using zelktest::kExitUsage;
using zelktest::readBytes;
using zelktest::runCli;
using zelktest::TempDir;

constexpr int kRate = zelk::SAMPLE_RATE;

/// `lead` s of silence, `seconds` s of a 440 Hz tone, `tail` s of silence.
std::string writeTone(const TempDir& dir, const char* name, double lead, double seconds,
                      double tail) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(lead * kRate), 0);
    for (int k = 0; k < static_cast<int>(seconds * kRate); ++k) {
        samples.push_back(static_cast<std::int16_t>(
            std::lround(8000.0 * std::sin(2.0 * M_PI * 440.0 * k / kRate))));
    }
    samples.resize(samples.size() + static_cast<std::size_t>(tail * kRate), 0);
    const std::string path = dir.file(name);
    zelktest::writeWav16(path, samples, kRate, 1);
    return path;
}

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST(CliBuildFit, InputsWithinTheTargetAreWrittenAsWithoutIt) {
    TempDir dir;
    const std::string a = writeTone(dir, "a.wav", 1, 10, 1);
    const std::string plain = dir.file("plain.mid");
    const std::string fitted = dir.file("fitted.mid");
    ASSERT_EQ(runCli({"build", "-o", plain, a, a}).exitCode, kExitOk);
    ASSERT_EQ(runCli({"build", "--fit", "-o", fitted, a, a}).exitCode, kExitOk);
    EXPECT_EQ(readBytes(fitted), readBytes(plain));
}

TEST(CliBuildFit, AListThatFitsOnceItsSilenceIsCutGetsTheSilenceTrimAlone) {
    TempDir dir;
    // 2 × (3 + 22 + 3) s = 56 s; trimmed, 2 × 22.02 s.
    const std::string a = writeTone(dir, "a.wav", 3, 22, 3);
    const std::string trimmed = dir.file("trimmed.mid");
    const std::string fitted = dir.file("fitted.mid");
    ASSERT_EQ(runCli({"build", "--trim-silence", "-o", trimmed, a, a}).exitCode, kExitOk);
    const auto run = runCli({"build", "--fit", "-o", fitted, a, a});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(readBytes(fitted), readBytes(trimmed));
}

TEST(CliBuildFit, ALongerListIsCompressedEvenlyWithinTheTarget) {
    TempDir dir;
    // 30 + 25 s of tone with no silence or tail to cut: 50 / 55 = 0.909…, so 0.90.
    const std::string a = writeTone(dir, "a.wav", 0, 30, 0);
    const std::string b = writeTone(dir, "b.wav", 0, 25, 0);
    const std::string project = dir.file("set.zsc");
    const auto run = runCli({"project", "--fit", "-o", project, a, b});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const auto slots = readJson(project).at("slots");
    ASSERT_EQ(slots.size(), 2U);
    EXPECT_EQ(slots[0].at("stretch"), 0.9);
    EXPECT_EQ(slots[1].at("stretch"), 0.9);

    const std::string bank = dir.file("fitted.mid");
    const auto built = runCli({"build", "--fit=50", "-o", bank, a, b});
    ASSERT_EQ(built.exitCode, kExitOk) << built.err;
    EXPECT_NE(built.out.find("   27.00   648000 "), std::string::npos) << built.out;
    EXPECT_NE(built.out.find("   22.50   540000 "), std::string::npos) << built.out;
    // The bank equals `build` of the saved project.
    const std::string fromProject = dir.file("project.mid");
    ASSERT_EQ(runCli({"build", "-o", fromProject, project}).exitCode, kExitOk);
    EXPECT_EQ(readBytes(bank), readBytes(fromProject));
}

TEST(CliBuildFit, AListThatCannotFitIsRefusedWithTheSecondsStillMissing) {
    TempDir dir;
    const std::string a = writeTone(dir, "a.wav", 0, 30, 0);
    const std::string out = dir.file("out.mid");
    // At 0.95, 2 × 28.5 s = 57 s: 7 s past the 50.
    const auto run = runCli({"build", "--fit", "--fit-floor", "0.95", "-o", out, a, a});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.err.find("the sounds cannot fit into 50.00 s: 7.00 s still missing"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    // A smaller target is met the same way: 2 × 30 × 0.8 = 48 s, 8 s past 40.
    const auto smaller = runCli({"build", "--fit=40", "-o", out, a, a});
    EXPECT_EQ(smaller.exitCode, kExitFailure);
    EXPECT_NE(smaller.err.find("into 40.00 s: 8.00 s still missing"), std::string::npos)
        << smaller.err;
}

TEST(CliBuildFit, WrongValuesAreUsageErrors) {
    TempDir dir;
    const std::string a = writeTone(dir, "a.wav", 0, 1, 0);
    const struct {
        std::vector<std::string> flags;
        const char* line;
    } cases[] = {
        {{"--fit=51"}, "--fit: \"51\" is not a total from 0 to 50 s"},
        {{"--fit", "--fit-floor", "0.4"}, "--fit-floor: \"0.4\" is not a ratio from 0.5 to 1"},
        {{"--fit", "--tail-db", "0"},
         "--tail-db: \"0\" is not a level from -120 to just below 0 dB"},
        {{"--fit-floor", "0.9"}, "--fit-floor requires --fit"},
        {{"--fit", "45"}, "--fit 45: an optional value is joined to its option: write --fit=45"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"build"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        args.insert(args.end(), {"-o", dir.file("out.mid"), a});
        const auto run = runCli(args);
        EXPECT_EQ(run.exitCode, kExitUsage) << c.line;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    }
}

} // namespace
