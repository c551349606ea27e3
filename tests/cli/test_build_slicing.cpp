// `build` and `project` with a slicing option (--slice-onsets, --slice-count, --slice-beats):
// each file becomes one sound per slice, byte for byte the bank of the same file taken once per
// slice with the trims worked out here; the slices take the other edits; a project keeps them
// as slots of one file; refusals and usage errors name the file and the reason.
#include "encoder/bank_build.hpp"
#include "run_cli.hpp"
#include "source/sound_source.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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

/// `frames` frames of a 16-bit tone at 24 kHz, with a decaying burst (a hit) at each frame of
/// `hits` over a quiet hum that stays below −60 dBFS.
std::vector<std::int16_t> hitsOver(std::int64_t frames, const std::vector<std::int64_t>& hits) {
    std::vector<double> mix(static_cast<std::size_t>(frames), 0.0);
    for (const std::int64_t hit : hits) {
        for (std::int64_t i = 0; hit + i < frames; ++i) {
            const double t = static_cast<double>(i) / 24000.0;
            mix[static_cast<std::size_t>(hit + i)] +=
                16000.0 * std::sin(2.0 * M_PI * 200.0 * t) * std::exp(-t / 0.03);
        }
    }
    std::vector<std::int16_t> x(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        x[i] = static_cast<std::int16_t>(std::lround(
            mix[i] + 20.0 * std::sin(2.0 * M_PI * 50.0 * static_cast<double>(i) / 24000.0)));
    }
    return x;
}

/// The bank of `wav` taken once per trim, as the encoder makes it from trims set by hand.
std::vector<std::uint8_t>
bankOfTrims(const std::string& wav, const std::vector<std::pair<std::int64_t, std::int64_t>>& trims,
            zelk::shaping::SoundEdits others = {}) {
    std::vector<zelk::SoundSource> sources;
    for (const auto& [start, end] : trims) {
        zelk::SoundSource source = zelk::SoundSource::wav(wav);
        source.edits = others;
        source.edits.trimStart = start;
        source.edits.trimEnd = end;
        sources.push_back(source);
    }
    std::ostringstream diag;
    return zelk::buildBank(sources, {true, true, true}, diag).bytes;
}

TEST(CliBuildSlicing, EqualPartsAndTheBeatGridGiveTheBankOfTheirTrims) {
    TempDir dir;
    const std::string wav = dir.file("loop.wav");
    zelktest::writeSineWav(wav, 10001);
    const std::string out = dir.file("out.mid");

    ASSERT_EQ(runCli({"build", "--slice-count", "4", "-o", out, wav}).exitCode, kExitOk);
    EXPECT_EQ(readBytes(out),
              bankOfTrims(wav, {{0, 2500}, {2500, 5001}, {5001, 7501}, {7501, 10001}}));

    // 150 BPM eighths: 4,800 frames a step; the last slice holds what is left.
    const CliRun beats = runCli({"build", "--slice-beats", "150:8", "-o", out, wav});
    ASSERT_EQ(beats.exitCode, kExitOk) << beats.err;
    EXPECT_EQ(readBytes(out), bankOfTrims(wav, {{0, 4800}, {4800, 9600}, {9600, 10001}}));
    EXPECT_EQ(linesOf(beats.out).size(), 4u) << beats.out; // the heading and three sounds
}

TEST(CliBuildSlicing, OnsetsCutAtTheHitsAndTheOtherEditsApplyToEachSlice) {
    TempDir dir;
    const std::string wav = dir.file("hits.wav");
    // Hits at 100, 400 and 700 ms, 5 ms of pre-roll each; the hum before the first is no sound.
    zelktest::writeWav16(wav, hitsOver(24000, {2400, 9600, 16800}), 24000, 1);
    const std::string out = dir.file("out.mid");

    const CliRun run = runCli({"build", "--slice-onsets", "--normalize", "-o", out, wav});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    zelk::shaping::SoundEdits normalized;
    normalized.level = zelk::shaping::Level::Normalize;
    normalized.levelDb = -1.0;
    EXPECT_EQ(readBytes(out),
              bankOfTrims(wav, {{2280, 9480}, {9480, 16680}, {16680, 24000}}, normalized));

    // The silence trim narrows each slice to its own sound, never past the slice.
    const std::string project = dir.file("hits.zsc");
    ASSERT_EQ(runCli({"project", "--slice-onsets=12", "--trim-silence=-30", "--snap-zero", "-o",
                      project, wav})
                  .exitCode,
              kExitOk);
    const CliRun info = runCli({"info", "--json", project});
    ASSERT_EQ(info.exitCode, kExitOk) << info.err;
    const auto slots = nlohmann::json::parse(info.out).at("slots");
    ASSERT_EQ(slots.size(), 3u);
    for (const auto& slot : slots) {
        EXPECT_EQ(slot.at("path"), std::filesystem::absolute(wav).string());
        EXPECT_LT(slot.at("length").get<std::int64_t>(), 7200);
    }
    // The project builds the same bank as the command that made it.
    const std::string fromProject = dir.file("project.mid");
    ASSERT_EQ(runCli({"build", "-o", fromProject, project}).exitCode, kExitOk);
    ASSERT_EQ(
        runCli({"build", "--slice-onsets=12", "--trim-silence=-30", "--snap-zero", "-o", out, wav})
            .exitCode,
        kExitOk);
    EXPECT_EQ(readBytes(fromProject), readBytes(out));
}

TEST(CliBuildSlicing, SlicesPastThirtyTwoSoundsRefuseTheFileAndSayHowMany) {
    TempDir dir;
    const std::string first = dir.file("first.wav");
    const std::string loop = dir.file("loop.wav");
    zelktest::writeSineWav(first, 2400);
    zelktest::writeSineWav(loop, 24000);
    const std::string out = dir.file("out.mid");

    const CliRun run = runCli({"build", "--slice-count", "32", "-o", out, first, loop});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_EQ(linesOf(run.err), std::vector<std::string>{std::string(kErrorPrefix) + loop +
                                                         ": too many files: its 32 slices would "
                                                         "take the bank past 32 sounds"});
    EXPECT_FALSE(std::filesystem::exists(out));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> flags;
    const char* line;
};

const UsageCase kUsageCases[] = {
    {"TwoMethods",
     {"--slice-count", "4", "--slice-beats", "120"},
     "--slice-count excludes --slice-beats"},
    {"CountOfOne", {"--slice-count", "1"}, "--slice-count: \"1\" is not a count from 2 to 999"},
    {"NoteOfSix",
     {"--slice-beats", "120:6"},
     "--slice-beats: \"120:6\" is not BPM[:NOTE] with BPM from 20 to 999 and NOTE 4, 8, 16 or 32"},
    {"RiseTooSmall", {"--slice-onsets=1"}, "--slice-onsets: \"1\" is not a rise from 3 to 40 dB"},
    {"SeparatedRise",
     {"--slice-onsets", "12"},
     "--slice-onsets 12: an optional value is joined to its option: write --slice-onsets=12"},
};

class CliBuildSlicingUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(CliBuildSlicingUsage, ExitsWithTwoNamingTheOption) {
    const UsageCase& c = GetParam();
    TempDir dir;
    const std::string wav = dir.file("a.wav");
    zelktest::writeSineWav(wav, 2400);
    const std::string out = dir.file("out.mid");

    const CliRun run = runCli(concat(concat({"build"}, c.flags), {"-o", out, wav}));
    EXPECT_EQ(run.exitCode, kExitUsage);
    ASSERT_FALSE(linesOf(run.err).empty());
    EXPECT_EQ(linesOf(run.err).front(), std::string(kErrorPrefix) + c.line);
    EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Values, CliBuildSlicingUsage, testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliBuildSlicing, SnapZeroMayComeWithASlicingOptionAlone) {
    TempDir dir;
    const std::string wav = dir.file("a.wav");
    zelktest::writeSineWav(wav, 9000);
    const std::string out = dir.file("out.mid");
    const CliRun run = runCli({"build", "--slice-count", "3", "--snap-zero", "-o", out, wav});
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
}

} // namespace
