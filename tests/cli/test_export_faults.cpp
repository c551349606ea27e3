// `zelksampleconv-cli build` when the output cannot be written: a read-only folder, a path that
// is a folder, a full disk. Each ends with exit status 1 and one error line naming the path,
// leaves a file already at the path byte for byte as it was, and leaves no temporary file.
// (A missing folder and a file-size limit are covered with the build command's own tests.)
#include "run_cli.hpp"
#include "scratch_mount.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using zelktest::CliRun;
using zelktest::kErrorPrefix;
using zelktest::kExitFailure;
using zelktest::linesOf;
using zelktest::readBytes;
using zelktest::runCli;
using zelktest::ScratchMount;
using zelktest::TempDir;
using zelktest::writeBytes;

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kEarlierBank = {'M', 'T', 'h', 'd', 'o', 'l', 'd'};

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

/// Two WAV inputs of 1.5 s and 0.25 s (a bank of about 50 KB), and a folder for the output.
struct ExportFixture {
    TempDir dir;
    std::string outFolder = dir.file("out");
    std::string out = outFolder + "/bank.mid";
    std::vector<std::string> args;

    ExportFixture() {
        fs::create_directory(outFolder);
        const std::string a = dir.file("a.wav");
        const std::string b = dir.file("b.wav");
        zelktest::writeSineWav(a, 36000, 24000, 1);
        zelktest::writeSineWav(b, 6000, 24000, 1);
        args = {"build", "-o", out, a, b};
    }

    /// The one failure line on standard error, naming the output path.
    void expectFailureNaming(const CliRun& run, const std::string& reason) const {
        EXPECT_EQ(run.exitCode, kExitFailure) << run.err;
        const auto lines = linesOf(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_EQ(lines[0].rfind(kErrorPrefix, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(out), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
        EXPECT_EQ(run.out, "");
    }
};

TEST(CliExportFaults, ReadOnlyFolderKeepsTheEarlierBank) {
    ExportFixture f;
    ScratchMount mount(f.outFolder, "size=1m,mode=0755");
    const bool asRoot = mount.error().empty();
    writeBytes(f.out, kEarlierBank);
    if (asRoot) {
        ASSERT_TRUE(mount.makeReadOnly());
    } else if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder and " << mount.error();
    } else {
        ASSERT_EQ(::chmod(f.outFolder.c_str(), 0555), 0);
    }

    const CliRun run = runCli(f.args);
    ::chmod(f.outFolder.c_str(), 0755);

    f.expectFailureNaming(run, asRoot ? "Read-only file system" : "Permission denied");
    EXPECT_EQ(readBytes(f.out), kEarlierBank);
    EXPECT_EQ(namesIn(f.outFolder), std::set<std::string>{"bank.mid"});
}

TEST(CliExportFaults, PathThatIsAFolderStaysAFolder) {
    ExportFixture f;
    fs::create_directory(f.out);
    writeBytes(f.out + "/inside.txt", kEarlierBank);

    const CliRun run = runCli(f.args);

    f.expectFailureNaming(run, "Is a directory");
    ASSERT_TRUE(fs::is_directory(f.out));
    EXPECT_EQ(namesIn(f.out), std::set<std::string>{"inside.txt"});
    EXPECT_EQ(readBytes(f.out + "/inside.txt"), kEarlierBank);
    EXPECT_EQ(namesIn(f.outFolder), std::set<std::string>{"bank.mid"});
}

// A real full disk (ENOSPC) rather than a file-size limit: a tmpfs of 16 KiB that holds the
// earlier bank and has no room for the new one.
TEST(CliExportFaults, FullDiskKeepsTheEarlierBank) {
    ExportFixture f;
    ScratchMount mount(f.outFolder, "size=16k,mode=0755");
    if (!mount.error().empty()) {
        GTEST_SKIP() << "no scratch file system to fill: " << mount.error();
    }
    writeBytes(f.out, kEarlierBank);

    const CliRun run = runCli(f.args);

    f.expectFailureNaming(run, "No space left on device");
    EXPECT_EQ(readBytes(f.out), kEarlierBank);
    EXPECT_EQ(namesIn(f.outFolder), std::set<std::string>{"bank.mid"});
}

} // namespace
