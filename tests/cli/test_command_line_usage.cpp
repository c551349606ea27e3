// Wrong usage that the parser alone would answer with a riddle: a mistyped command is named,
// and a number given to an option whose value is optional says how to write it, rather than
// being taken for an input file. Each exits with 2 and writes nothing.
#include "run_cli.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zelktest::CliRun;
using zelktest::concat;
using zelktest::kErrorPrefix;
using zelktest::kExitOk;
using zelktest::kExitUsage;
using zelktest::linesOf;
using zelktest::runCli;
using zelktest::TempDir;

struct UsageCase {
    const char* name;
    std::vector<std::string> args; ///< followed by "-o OUT IN.wav"
    int exit;
    const char* firstLine; ///< after the error prefix; nullptr for a run that succeeds
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kCommands = "(the commands: build, project, info, extract, ports, send)";

const UsageCase kCases[] = {
    {"MistypedCommand", {"bild"}, kExitUsage, nullptr},
    {"NormalizeNegativeApart",
     {"build", "--normalize", "-3"},
     kExitUsage,
     "--normalize -3: an optional value is joined to its option: write --normalize=-3"},
    {"NormalizePositiveApart",
     {"build", "--normalize", "0"},
     kExitUsage,
     "--normalize 0: an optional value is joined to its option: write --normalize=0"},
    {"TrimSilenceApartInAProject",
     {"project", "--trim-silence", "-40.5"},
     kExitUsage,
     "--trim-silence -40.5: an optional value is joined to its option: write "
     "--trim-silence=-40.5"},
    {"NormalizeJoined", {"build", "--normalize=-3"}, kExitOk, nullptr},
    {"NormalizeAloneBeforeTheInput", {"build", "--normalize"}, kExitOk, nullptr},
};

class CliUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(CliUsage, SaysWhatWasMeant) {
    const UsageCase& c = GetParam();
    TempDir dir;
    const std::string wav = dir.file("a.wav");
    zelktest::writeSineWav(wav, 2400);
    const std::string out =
        dir.file(std::string(c.args.front()) == "project" ? "out.zsc" : "out.mid");

    const CliRun run = runCli(concat(c.args, {"-o", out, wav}));

    EXPECT_EQ(run.exitCode, c.exit) << run.err;
    if (c.exit == kExitOk) {
        EXPECT_TRUE(std::filesystem::exists(out));
        return;
    }
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(linesOf(run.err).empty());
    const std::string expected = c.firstLine != nullptr
                                     ? c.firstLine
                                     : "unknown command '" + c.args.front() + "' " + kCommands;
    EXPECT_EQ(linesOf(run.err).front(), std::string(kErrorPrefix) + expected);
    EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliUsage, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The version and the help still answer as before.
TEST(CliUsage, KnownCommandsAndOptionsPassUntouched) {
    EXPECT_EQ(runCli({"--version"}).exitCode, kExitOk);
    const CliRun help = runCli({"build", "--help"});
    EXPECT_EQ(help.exitCode, kExitOk);
    EXPECT_EQ(help.err, "");
}

} // namespace
