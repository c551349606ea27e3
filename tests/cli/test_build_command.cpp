// `zelksampleconv-cli build` end to end: the real executable, WAV files made by the test, the
// output file compared byte for byte with what the encoder library writes for the same inputs.
#include "broken_wavs.hpp"
#include "encoder/sample_conv.hpp"
#include "limits.hpp"
#include "run_cli.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zelktest::CliRun;
using zelktest::concat;
using zelktest::kErrorPrefix;
using zelktest::kExitFailure;
using zelktest::kExitOk;
using zelktest::kExitUsage;
using zelktest::linesOf;
using zelktest::readBytes;
using zelktest::runCli;
using zelktest::TempDir;
using zelktest::writeSineWav;

/// What the encoder library writes for these inputs and options.
std::vector<std::uint8_t> libraryBank(const TempDir& dir, const std::vector<std::string>& inputs,
                                      bool reset, bool play, bool gain) {
    // The encoder writes its diagnostics into this stream, which is dropped, so they do not mix
    // with the output of the test.
    std::ostringstream diag;
    zelk::SampleConv encoder(diag);
    const std::string path = dir.file("reference.mid");
    encoder.combineSound(inputs, path, reset, play, gain);
    auto bytes = readBytes(path);
    // The reference file goes again at once, so that it neither stays in the test's folder nor
    // shows up in a later list of its files.
    std::filesystem::remove(path);
    return bytes;
}

// A plain search for a run of bytes, without regard to where MIDI events begin: part must be long
// enough not to turn up by chance inside other data.
bool contains(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part) {
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// The reset message as a whole event, and the first control change of a play command.
const std::vector<std::uint8_t> kResetEvent = {0x00, 0xF0, 0x07, 0x00, 0x48,
                                               0x05, 0x7F, 0x00, 0x00, 0xF7};
// A control change on channel 1 with controller 99 (0x63) and value 11. The delta time in front is
// left out here, while kResetEvent starts with its own.
const std::vector<std::uint8_t> kPlayCommandStart = {0xB0, 0x63, 0x0B};

std::string numberedName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "s%02d.wav", i);
    return name;
}

// Tests call this before and after a run and compare the two sets, which reveals a temporary file
// left behind. Only names are compared, so a test that cares about the content of a file has to
// check that separately.
std::set<std::string> filesIn(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void writeText(const std::string& path, const std::string& text) {
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before the tool is started. An existing file is emptied first.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Two sounds of 1.50 s and 0.25 s after conversion; one path holds a blank.
struct TwoSounds {
    TempDir dir;
    // The order of these members matters: each path needs dir, and inputs copies first and second,
    // so it has to come after them. The upper-case ending of the second name is one the tool must
    // accept.
    std::string first = dir.file("first take.wav");
    std::string second = dir.file("b.WAV");
    std::string out = dir.file("bank.mid");
    std::vector<std::string> inputs{first, second};

    TwoSounds() {
        // 66150 frames at 44100 Hz last 1.5 seconds and become 36000 frames at 24 kHz; the 6000
        // frames of the second sound are in that rate already and stay 6000.
        writeSineWav(first, 66150, 44100, 2);
        writeSineWav(second, 6000, 24000, 1);
    }
};

TEST(CliBuild, WritesTheLibrarysBankAndPrintsTheSoundTable) {
    TwoSounds s;
    const CliRun run = runCli(concat({"build", "-o", s.out}, s.inputs));

    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{
                                    "No  Seconds   Frames  Peak dBFS  Clipped  Path",
                                    "00     1.50    36000      -11.0        0  " + s.first,
                                    "01     0.25     6000      -11.0        0  " + s.second,
                                }));
    const auto bank = readBytes(s.out);
    // Without this check, two empty results would compare as equal below and hide that no bank was
    // written.
    ASSERT_FALSE(bank.empty());
    EXPECT_EQ(bank, libraryBank(s.dir, s.inputs, true, true, true));
}

// Pairs the flags given to the tool with the values that the encoder library should get for them;
// true means that the option stays on. The name becomes part of the test's name, so it may hold
// only letters and digits and must be unique.
struct OptionCase {
    const char* name;
    std::vector<std::string> flags;
    bool reset;
    bool play;
    bool gain;
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class CliBuildOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(CliBuildOptions, MapOntoTheEncodersOptions) {
    const OptionCase& c = GetParam();
    TwoSounds s;
    const CliRun run = runCli(concat(concat({"build"}, c.flags), concat({"-o", s.out}, s.inputs)));

    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const auto bank = readBytes(s.out);
    EXPECT_EQ(bank, libraryBank(s.dir, s.inputs, c.reset, c.play, c.gain));
    // Comparing with the library alone would pass if the library ignored an option as well, so the
    // two messages are also looked for in the bytes. Gain leaves no such mark and rests on the
    // comparison.
    EXPECT_EQ(contains(bank, kResetEvent), c.reset);
    EXPECT_EQ(contains(bank, kPlayCommandStart), c.play);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CliBuildOptions,
    testing::Values(OptionCase{"AllOn", {}, true, true, true},
                    OptionCase{"NoReset", {"--no-reset"}, false, true, true},
                    OptionCase{"NoPlay", {"--no-play"}, true, false, true},
                    OptionCase{"NoGain", {"--no-gain"}, true, true, false},
                    OptionCase{
                        "AllOff", {"--no-gain", "--no-play", "--no-reset"}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliBuild, VerboseShowsTheDiagnosticLinesAndWritesTheSameFile) {
    TwoSounds s;
    const CliRun quiet = runCli(concat({"build", "-o", s.out}, s.inputs));
    ASSERT_EQ(quiet.exitCode, kExitOk) << quiet.err;
    // The verbose run writes to the same path, so the quiet bank has to be read before it.
    const auto quietBank = readBytes(s.out);

    const CliRun verbose = runCli(concat({"build", "--verbose", "-o", s.out}, s.inputs));
    ASSERT_EQ(verbose.exitCode, kExitOk) << verbose.err;
    EXPECT_EQ(readBytes(s.out), quietBank);

    // The diagnostic lines go to standard error; standard output is the same table.
    const auto lines = linesOf(verbose.err);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Output]"), lines.end()) << verbose.err;
    EXPECT_EQ(verbose.out, quiet.out);
    EXPECT_EQ(linesOf(quiet.out).size(), 3u) << quiet.out;
    EXPECT_EQ(quiet.err, "");
}

TEST(CliBuild, VerboseShowsTheChecksDiagnosticsForARefusedFile) {
    TempDir dir;
    const std::string tooLong = dir.file("long.wav");
    // One frame over the limit is enough for the check to refuse the file before anything is
    // encoded, so the diagnostics tested here come from the check and not from the encoder.
    writeSineWav(tooLong, zelk::FRAME_NUM_MAX + 1);
    const std::vector<std::string> quietArgs = {"build", "-o", dir.file("x.mid"), tooLong};

    const CliRun quiet = runCli(quietArgs);
    const CliRun verbose = runCli({"build", "--verbose", "-o", dir.file("x.mid"), tooLong});

    EXPECT_EQ(quiet.exitCode, kExitFailure);
    EXPECT_EQ(verbose.exitCode, kExitFailure);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(verbose.out, "");
    // The diagnostic text may appear only with --verbose; the exit status and the empty standard
    // output are the same in both runs.
    EXPECT_EQ(quiet.err.find("ERROR:Frame number is too big."), std::string::npos) << quiet.err;
    EXPECT_NE(verbose.err.find("ERROR:Frame number is too big."), std::string::npos) << verbose.err;
}

TEST(CliBuild, AcceptsThirtyTwoFilesOfExactlyFiftySecondsInAll) {
    TempDir dir;
    std::vector<std::string> inputs;
    for (int i = 0; i < zelk::FILE_NUM_MAX; ++i) {
        inputs.push_back(dir.file(numberedName(i)));
        // The limit of 1,200,000 frames divided by 32 files gives 37,500 frames each, or 1.5625
        // seconds, printed as 1.56. Both limits are met exactly, so a check with >= in place of >
        // would fail here.
        writeSineWav(inputs.back(), zelk::FRAME_NUM_MAX / zelk::FILE_NUM_MAX);
    }
    const std::string out = dir.file("bank.mid");
    const CliRun run = runCli(concat({"build", "-o", out}, inputs));

    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const auto lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines.back(), "31     1.56    37500      -11.0        0  " + inputs.back());
    EXPECT_EQ(readBytes(out), libraryBank(dir, inputs, true, true, true));
}

// Refusals: every input is checked before anything is written, and each refused file gets
// its own line on standard error.
struct RefusalCase {
    const char* name;
    /// Makes the inputs in `dir`; returns them and, in order, the ones to be refused.
    std::pair<std::vector<std::string>, std::vector<std::string>> (*make)(const TempDir& dir);
    const char* reason; ///< a phrase each refusal line carries
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// All three files hold a proper sound, so only the name can be the reason. The ending .Wav is
// refused while .wav and .WAV are accepted. The good file stands between the bad ones to show that
// checking goes on after a refusal.
std::pair<std::vector<std::string>, std::vector<std::string>> badExtension(const TempDir& dir) {
    const auto good = dir.file("good.wav");
    const auto text = dir.file("sound.txt");
    const auto wave = dir.file("sound.Wav");
    writeSineWav(good, 2400);
    writeSineWav(text, 2400); // a sound, but not by its name
    writeSineWav(wave, 2400);
    return {{text, good, wave}, {text, wave}};
}

// Covers two ways to fail on reading: a file whose content is no sound, and a path at which no
// file is ever made.
std::pair<std::vector<std::string>, std::vector<std::string>> unreadable(const TempDir& dir) {
    const auto good = dir.file("good.wav");
    const auto garbage = dir.file("garbage.wav");
    const auto missing = dir.file("missing.wav");
    writeSineWav(good, 2400);
    writeText(garbage, "this is not a sound");
    return {{garbage, good, missing}, {garbage, missing}};
}

std::pair<std::vector<std::string>, std::vector<std::string>> tooLongAlone(const TempDir& dir) {
    const auto good = dir.file("good.wav");
    const auto tooLong = dir.file("long.wav");
    writeSineWav(good, 2400);
    writeSineWav(tooLong, zelk::FRAME_NUM_MAX + 1);
    return {{good, tooLong}, {tooLong}};
}

std::pair<std::vector<std::string>, std::vector<std::string>> tooMany(const TempDir& dir) {
    std::vector<std::string> inputs;
    // The <= makes one file more than allowed, 33 in all. At 240 frames each they come to 7,920
    // frames, far below the length limit, so only the count can refuse the last one.
    for (int i = 0; i <= zelk::FILE_NUM_MAX; ++i) {
        inputs.push_back(dir.file(numberedName(i)));
        writeSineWav(inputs.back(), 240);
    }
    return {inputs, {inputs.back()}};
}

// The running total counts admitted files only: after the refused second file, a third one
// that fits with the first is admitted.
std::pair<std::vector<std::string>, std::vector<std::string>> totalTooLong(const TempDir& dir) {
    const auto first = dir.file("first.wav");
    const auto second = dir.file("second.wav");
    const auto third = dir.file("third.wav");
    // The first takes 600,000 of the 1,200,000 frames. The second would make 1,200,001 and is
    // refused; the third then brings the total to exactly 1,200,000, which is still allowed. If
    // refused files counted, the third would be refused as well.
    writeSineWav(first, zelk::FRAME_NUM_MAX / 2);
    writeSineWav(second, zelk::FRAME_NUM_MAX / 2 + 1);
    writeSineWav(third, zelk::FRAME_NUM_MAX / 2);
    return {{first, second, third}, {second}};
}

const RefusalCase kRefusals[] = {
    {"BadExtension", badExtension, ""},
    {"Unreadable", unreadable, ""},
    {"TooLongByItself", tooLongAlone, "50 seconds"},
    {"TooManyFiles", tooMany, "too many files"},
    {"TotalTooLong", totalTooLong, "50 seconds"},
};

class CliBuildRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(CliBuildRefusal, NamesEachRefusedFileAndWritesNothing) {
    TempDir dir;
    const auto [inputs, refused] = GetParam().make(dir);
    const std::string out = dir.file("bank.mid");
    // The list is taken after the inputs are made and before the run, so any difference at the end
    // is the tool's doing.
    const auto before = filesIn(dir);

    const CliRun run = runCli(concat({"build", "-o", out}, inputs));

    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_EQ(run.out, "");
    const auto lines = linesOf(run.err);
    // The loop below uses one index for both lists, so unequal sizes have to stop the test here.
    // The lines must also come in the order of the inputs.
    ASSERT_EQ(lines.size(), refused.size()) << run.err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(kErrorPrefix, 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(refused[i]), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(GetParam().reason), std::string::npos) << lines[i];
    }
    EXPECT_EQ(filesIn(dir), before) << "no output file, no temporary file left behind";
}

// The same refusals with a file already at the output path: a tool that opened its output before
// checking the inputs would have emptied it.
TEST_P(CliBuildRefusal, LeavesAnExistingOutputFileUntouched) {
    TempDir dir;
    const auto inputs = GetParam().make(dir).first;
    const std::string out = dir.file("bank.mid");
    writeText(out, "an earlier bank");

    const CliRun run = runCli(concat({"build", "-o", out}, inputs));

    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_EQ(readText(out), "an earlier bank");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CliBuildRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Failures of the encoder itself, after every input passed.
// The inputs are opened on several threads at once; every refused file must be reported with
// its own reason, never with the reason of a file refused at the same moment.
TEST(CliBuild, ManyBrokenFilesEachGetTheirOwnReason) {
    TempDir dir;
    std::vector<std::string> inputs;
    std::vector<std::string> expected;
    for (int copy = 0; copy < 8; ++copy) {
        // The kinds alternate within each copy, so files with different reasons are next to each
        // other and likely to be opened at the same moment.
        for (const auto& broken : zelktest::brokenWavs()) {
            inputs.push_back(dir.file(std::string(broken.kind) + std::to_string(copy) + ".wav"));
            zelktest::writeBytes(inputs.back(), broken.bytes);
            expected.push_back(kErrorPrefix + inputs.back() +
                               ": cannot be read as a WAV file: " + broken.reason);
        }
    }
    const CliRun run = runCli(concat({"build", "-o", dir.file("bank.mid")}, inputs));

    EXPECT_EQ(run.exitCode, kExitFailure);
    // The lines are compared in the order of the inputs, so the tool has to put its reports in
    // order, whichever thread finishes first.
    EXPECT_EQ(linesOf(run.err), expected);
    EXPECT_FALSE(std::filesystem::exists(dir.file("bank.mid")));
}

TEST(CliBuildFailure, AnUnwritableOutputFolderIsReportedOnce) {
    TwoSounds s;
    const std::string out = s.dir.file("no such folder/bank.mid");
    const CliRun run = runCli(concat({"build", "-o", out}, s.inputs));

    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_EQ(run.out, "");
    const auto lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(lines[0].rfind(kErrorPrefix, 0), 0u) << lines[0];
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CliBuildFailure, AFileSizeLimitIsAWriteErrorNotASignal) {
    TwoSounds s;
    // The earlier bank is written before the list of files is taken, so it belongs to the state
    // that the failed build has to leave as it was.
    writeText(s.out, "an earlier bank");
    const auto before = filesIn(s.dir);

    // The 42,000 samples of the two sounds need far more than 4,096 bytes, so the write fails
    // part-way. If SIGXFSZ ended the tool, the exit code would be above 128 and not 1.
    const CliRun run = runCli(concat({"build", "-o", s.out}, s.inputs), {.fileSizeBytes = 4096});

    EXPECT_EQ(run.exitCode, kExitFailure) << run.err;
    EXPECT_EQ(run.err.rfind(kErrorPrefix, 0), 0u) << run.err;
    EXPECT_EQ(readText(s.out), "an earlier bank");
    EXPECT_EQ(filesIn(s.dir), before);
}

TEST(CliBuildFailure, TheOutputMayNotReplaceAnInputHoweverItIsNamed) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // fixture as its argument, as every case has a new one.
        std::string (*output)(const TwoSounds&); // made in the folder, naming the second input
    } cases[] = {
        {"the same path", [](const TwoSounds& s) { return s.second; }},
        {"a symbolic link to it",
         [](const TwoSounds& s) {
             // The target is relative, so it is looked up from the folder of the link and leads to
             // the second input.
             std::filesystem::create_symlink("b.WAV", s.dir.file("link.mid"));
             return s.dir.file("link.mid");
         }},
        {"another spelling", [](const TwoSounds& s) { return s.dir.file("./b.WAV"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoSounds s;
        // This call may create the link, so it has to come before the list of files is taken;
        // otherwise the link would count as something the tool left behind.
        const std::string output = c.output(s);
        const auto sound = readBytes(s.second);
        const auto before = filesIn(s.dir);

        const CliRun run = runCli(concat({"build", "-o", output}, s.inputs));

        EXPECT_EQ(run.exitCode, kExitFailure);
        EXPECT_EQ(run.out, "");
        // The message gives both paths as they were typed, not a resolved form, so the user sees
        // which argument clashes with which.
        EXPECT_EQ(run.err, std::string(kErrorPrefix) + output +
                               ": the output file is also an input file (" + s.second +
                               "); nothing was written\n");
        EXPECT_EQ(readBytes(s.second), sound);
        EXPECT_EQ(filesIn(s.dir), before);
    }
}

// Wrong usage: exit status 2, CLI11's message on standard error, nothing written. "OUT" and
// "IN" stand for an output path and a good input.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

const UsageCase kMistakes[] = {
    {"NoArguments", {}},
    {"BuildAlone", {"build"}},
    {"NoInputs", {"build", "-o", "OUT"}},
    {"NoOutput", {"build", "IN"}},
    {"OutputWithoutPath", {"build", "IN", "-o"}},
    {"UnknownBuildOption", {"build", "--bogus", "-o", "OUT", "IN"}},
    {"UnknownOption", {"--bogus"}},
    {"UnknownCommand", {"frobnicate", "-o", "OUT", "IN"}},
    {"BuildOptionWithoutBuild", {"--no-reset", "-o", "OUT", "IN"}},
};

class CliUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(CliUsage, ExitsWithTwoAndWritesNothing) {
    TwoSounds s;
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        // Only an argument that is exactly OUT or IN is replaced; the paths cannot be in the table
        // itself, because each test has its own folder.
        args.push_back(arg == "OUT" ? s.out : arg == "IN" ? s.first : arg);
    }
    const auto before = filesIn(s.dir);

    const CliRun run = runCli(args);

    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
    EXPECT_EQ(filesIn(s.dir), before);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, CliUsage, testing::ValuesIn(kMistakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliUsageText, WithoutASubcommandShowsTheHelp) {
    const CliRun run = runCli({});
    // A call without arguments counts as wrong usage, so the help comes on standard error with
    // status 2, while --help prints to standard output with status 0.
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_NE(run.err.find("build"), std::string::npos) << run.err;
}

TEST(CliUsageText, AnUnknownOptionIsReportedAsAnError) {
    // The option is refused while the command line is being read, so the two files named here need
    // not exist.
    const CliRun run = runCli({"build", "--bogus", "-o", "x.mid", "a.wav"});
    EXPECT_EQ(run.err.rfind(kErrorPrefix, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("--bogus"), std::string::npos) << run.err;
}

TEST(CliHelpAndVersion, VersionPrintsTheVersionText) {
    const CliRun run = runCli({"--version"});
    EXPECT_EQ(run.exitCode, kExitOk);
    // The version text alone on the first line, as scripts read it; the licence after it.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "1.0.1_mac(20231230)\n");
    EXPECT_NE(run.out.find("License GPL-3.0-or-later"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(CliHelpAndVersion, HelpListsTheCommandAndItsOptions) {
    const CliRun top = runCli({"--help"});
    EXPECT_EQ(top.exitCode, kExitOk);
    EXPECT_NE(top.out.find("build"), std::string::npos) << top.out;

    const CliRun build = runCli({"build", "--help"});
    EXPECT_EQ(build.exitCode, kExitOk);
    for (const char* option : {"--no-reset", "--no-play", "--no-gain", "--verbose", "-o"}) {
        EXPECT_NE(build.out.find(option), std::string::npos) << option;
    }
}

} // namespace
