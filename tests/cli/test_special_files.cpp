// Named pipes, devices, folders and sockets given to the real executable where it expects a
// sound or a bank: it refuses each at once, with the file's name and what it is, and writes
// nothing. Every run is under a watchdog, so a blocking open fails instead of hanging.
#include "run_cli.hpp"
#include "special_files.hpp"
#include "temp_dir.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zelktest::CliLimits;
using zelktest::CliRun;
using zelktest::kErrorPrefix;
using zelktest::kExitFailure;
using zelktest::runCli;
using zelktest::SpecialFile;
using zelktest::TempDir;

const CliLimits kWatched{.fileSizeBytes = {}, .watchdogSeconds = 30};

TEST(CliSpecialFiles, BuildRefusesThemAsInputs) {
    TempDir dir;
    const std::string out = dir.file("out.mid");
    for (const SpecialFile& file : zelktest::makeSpecialFiles(dir.path(), ".wav")) {
        SCOPED_TRACE(file.kind);
        const CliRun run = runCli({"build", "-o", out, file.path}, kWatched);
        EXPECT_EQ(run.exitCode, kExitFailure) << run.err;
        EXPECT_EQ(run.err, kErrorPrefix + file.path +
                               ": cannot be read as a WAV file: " + file.reason + "\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(CliSpecialFiles, InfoExtractAndSendRefuseThemAsBanks) {
    TempDir dir;
    const std::string folder = dir.file("sounds");
    for (const SpecialFile& file : zelktest::makeSpecialFiles(dir.path(), ".mid")) {
        SCOPED_TRACE(file.kind);
        const std::string expected =
            kErrorPrefix + file.path + ": cannot read the file: " + file.reason + "\n";
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"info", file.path},
              std::vector<std::string>{"info", "--json", file.path},
              std::vector<std::string>{"extract", file.path, "-d", folder},
              std::vector<std::string>{"send", file.path, "--port", "0"}}) {
            const CliRun run = runCli(args, kWatched);
            EXPECT_EQ(run.exitCode, kExitFailure) << args.front();
            EXPECT_EQ(run.err, expected) << args.front();
            EXPECT_EQ(run.out, "") << args.front();
        }
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

} // namespace
