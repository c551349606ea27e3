// Takes on disk and the gate that decides what enters them: read back by libsndfile, as the
// intake will read them.
#include "record/take_gate.hpp"
#include "record/take_header.hpp"
#include "record/take_place.hpp"
#include "record/take_wav_file.hpp"
#include "scratch_mount.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zelk::record;
using namespace zelktest;

namespace {

struct ReadBack {
    bool ok = false;
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

ReadBack readBack(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ReadBack back;
    if (!file)
        return back;
    back.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, back.samples.data(), info.frames);
    sf_close(file);
    back.ok = true;
    back.rate = info.samplerate;
    back.channels = info.channels;
    return back;
}

struct FormatCase {
    TakeFormat format;
    std::int64_t frames;
};

class TakeFormats : public ::testing::TestWithParam<FormatCase> {};

} // namespace

TEST_P(TakeFormats, ReadsBackAsWritten) {
    const auto [format, frames] = GetParam();
    TempDir dir;
    const std::filesystem::path path = dir.file("take.wav");
    const auto sound = sine(frames, format.rate, format.channels, 997.0, 0.9);
    std::string error;
    auto take = TakeWavFile::create(path, format, error);
    ASSERT_TRUE(take) << error;
    // In uneven blocks, as an input delivers them.
    for (std::int64_t at = 0; at < frames;) {
        const std::int64_t block = std::min<std::int64_t>(frames - at, 333 + at % 100);
        ASSERT_TRUE(take->append(sound.data() + at * format.channels, block, error)) << error;
        at += block;
    }
    ASSERT_TRUE(take->finish(error)) << error;
    EXPECT_FALSE(isUnfinishedTake(path));
    EXPECT_EQ(repairTakeHeader(path), TakeRepair::Intact);

    const auto back = readBack(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.rate, static_cast<int>(format.rate));
    EXPECT_EQ(back.channels, format.channels);
    ASSERT_EQ(back.samples.size(), sound.size());
    const float step = format.bits == 24 ? 1.0f / 8388607 : 1.0f / 32767;
    for (std::size_t i = 0; i < sound.size(); ++i)
        ASSERT_NEAR(back.samples[i], sound[i], step) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Takes, TakeFormats,
    ::testing::Values(FormatCase{{48000, 1, 16}, 48000}, FormatCase{{44100, 2, 24}, 30001},
                      // An odd data chunk: 24-bit mono with an odd count needs its pad byte.
                      FormatCase{{48000, 1, 24}, 12345}, FormatCase{{96000, 2, 16}, 0}));

TEST(TakeWavFile, NeverReplacesAFile) {
    TempDir dir;
    const std::filesystem::path path = dir.file("take.wav");
    writeBytes(path, {1, 2, 3});
    std::string error;
    EXPECT_FALSE(TakeWavFile::create(path, {}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(TakeWavFile, DiscardLeavesNoFile) {
    TempDir dir;
    const std::filesystem::path path = dir.file("take.wav");
    std::string error;
    auto take = TakeWavFile::create(path, {}, error);
    ASSERT_TRUE(take);
    const std::vector<float> quiet(4800, 0.1f);
    ASSERT_TRUE(take->append(quiet.data(), quiet.size(), error));
    take->discard();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A process that dies mid-take without a word: its file plays up to the last header it wrote,
// and the repair at the next start gives back every whole frame that reached the disk.
TEST(TakeWavFile, AKilledTakeIsValidAndRepaired) {
    TempDir dir;
    const std::filesystem::path path = dir.file("take.wav");
    const TakeFormat format{48000, 2, 24};
    const auto sound = sine(48000 + 7000, format.rate, format.channels, 440.0, 0.5);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto take = TakeWavFile::create(path, format, error);
        for (std::size_t at = 0; take && at < 55000; at += 1000)
            take->append(sound.data() + at * 2, 1000, error);
        _exit(0); // no destructor, no flush: as a crash
    }
    int status = 0;
    waitpid(child, &status, 0);

    EXPECT_TRUE(isUnfinishedTake(path));
    const auto before = readBack(path);
    ASSERT_TRUE(before.ok);
    EXPECT_GE(before.samples.size() / 2, 48000u); // the header written at a second
    EXPECT_EQ(repairTakeHeader(path), TakeRepair::Repaired);
    const auto after = readBack(path);
    ASSERT_TRUE(after.ok);
    const std::size_t frames = after.samples.size() / 2;
    EXPECT_GE(frames, before.samples.size() / 2);
    EXPECT_LE(frames, 55000u);
    EXPECT_EQ((std::filesystem::file_size(path) - kTakeHeaderBytes) % 2, 0u);
    for (std::size_t i = 0; i < after.samples.size(); ++i)
        ASSERT_NEAR(after.samples[i], sound[i], 1e-6) << i;
    EXPECT_EQ(repairTakeHeader(path), TakeRepair::Intact);
}

// A disk that fills mid-take: the failure is said, and what reached the disk stays a valid take.
TEST(TakeWavFile, AFullDiskKeepsWhatWasWritten) {
    TempDir dir;
    ScratchMount full(dir.path(), "size=64k");
    if (!full.error().empty())
        GTEST_SKIP() << full.error();
    const std::filesystem::path path = dir.file("take.wav");
    const TakeFormat format{48000, 1, 16};
    const auto sound = sine(48000, format.rate, 1, 440.0, 0.5);
    std::string error;
    auto take = TakeWavFile::create(path, format, error);
    ASSERT_TRUE(take) << error;
    bool failed = false;
    for (std::size_t at = 0; at + 4800 <= sound.size() && !failed; at += 4800)
        failed = !take->append(sound.data() + at, 4800, error);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(take->diskFull());
    take->finish(error);
    const auto back = readBack(path);
    ASSERT_TRUE(back.ok);
    EXPECT_GT(back.samples.size(), 4800u);
    EXPECT_EQ(kTakeHeaderBytes + back.samples.size() * 2, std::filesystem::file_size(path));
    for (std::size_t i = 0; i < back.samples.size(); ++i)
        ASSERT_NEAR(back.samples[i], sound[i], 1.0 / 32767) << i;
}

namespace {

/// A take whose process dies after `frames` frames, without a word: no destructor, no flush.
void killedTake(const std::filesystem::path& path, const TakeFormat& format,
                const std::vector<float>& sound, std::size_t frames) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto take = TakeWavFile::create(path, format, error);
        for (std::size_t at = 0; take && at < frames; at += 1000)
            take->append(sound.data() + at * format.channels, 1000, error);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

/// A WAV whose audio is followed by an INFO list that the RIFF size counts: another program's
/// with a plain header, or with `header` given, a take that another program tagged.
std::vector<std::uint8_t> wavWithTrailingList(std::uint32_t dataBytes,
                                              std::vector<std::uint8_t> header = {}) {
    std::vector<std::uint8_t> bytes =
        header.empty() ? handMadeWavHeader(1, 48000, 16, dataBytes) : header;
    for (std::uint32_t i = 0; i < dataBytes; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 7));
    const std::string list = std::string("LIST") + std::string("\x16\0\0\0", 4) + "INFO" + "ISFT" +
                             std::string("\x0a\0\0\0", 4) + "an editor";
    bytes.insert(bytes.end(), list.begin(), list.end());
    bytes.push_back(0); // the pad byte of the odd ISFT text
    const std::uint32_t riff = static_cast<std::uint32_t>(bytes.size() - 8);
    for (int b = 0; b < 4; ++b)
        bytes[4 + b] = static_cast<std::uint8_t>(riff >> (8 * b));
    return bytes;
}

} // namespace

// Only what this program marked as a take being written is ever made exact: another program's
// WAV with a chunk after its audio, and a link to a take outside the folder, stay as they are.
TEST(TakeHeader, OnlyItsOwnKilledTakesAreMadeExact) {
    TempDir dir;
    const std::filesystem::path folder = dir.file("takes");
    std::filesystem::create_directory(folder);
    const TakeFormat format{48000, 1, 16};
    const auto sound = sine(20000, format.rate, 1, 440.0, 0.5);

    const std::filesystem::path foreign = folder / "edited.wav";
    writeBytes(foreign, wavWithTrailingList(2000));
    const std::filesystem::path outside = dir.file("elsewhere.wav");
    killedTake(outside, format, sound, 19000);
    const std::filesystem::path link = folder / "link.wav";
    std::filesystem::create_symlink(outside, link);
    const std::filesystem::path killed = folder / "killed.wav";
    killedTake(killed, format, sound, 19000);
    // A FIFO would hold up a plain open for ever.
    ASSERT_EQ(mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
    // A take still marked that another program saved with tags after its audio: its header
    // already counts the audio, and the tags stay tags.
    const std::filesystem::path tagged = folder / "tagged.wav";
    const auto takeHeader = takeHeaderBytes(format, 2000, true);
    writeBytes(tagged, wavWithTrailingList(
                           2000, std::vector<std::uint8_t>(takeHeader.begin(), takeHeader.end())));
    const auto foreignBefore = readBytes(foreign);
    const auto outsideBefore = readBytes(outside);
    const auto taggedBefore = readBytes(tagged);
    EXPECT_TRUE(isUnfinishedTake(killed));
    EXPECT_FALSE(isUnfinishedTake(link));

    auto repaired = repairTakesIn(folder);
    std::sort(repaired.begin(), repaired.end());
    EXPECT_EQ(repaired, (std::vector<std::filesystem::path>{killed, tagged}));
    EXPECT_FALSE(isUnfinishedTake(killed));
    const auto taggedAfter = readBytes(tagged);
    ASSERT_EQ(taggedAfter.size(), taggedBefore.size());
    EXPECT_TRUE(std::equal(taggedAfter.begin() + kTakeHeaderBytes, taggedAfter.end(),
                           taggedBefore.begin() + kTakeHeaderBytes));
    EXPECT_EQ(readBack(tagged).samples.size(), 1000u);
    EXPECT_EQ(readBytes(foreign), foreignBefore);
    EXPECT_EQ(readBytes(outside), outsideBefore);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(repairTakeHeader(foreign), TakeRepair::NotATake);
    EXPECT_EQ(repairTakeHeader(link), TakeRepair::NotATake);
    EXPECT_EQ(readBytes(foreign), foreignBefore);
    EXPECT_EQ(readBytes(outside), outsideBefore);

    const auto back = readBack(killed);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.samples.size(), 19000u);
    for (std::size_t i = 0; i < back.samples.size(); ++i)
        ASSERT_NEAR(back.samples[i], sound[i], 1e-4) << i;
    EXPECT_EQ(repairTakeHeader(killed), TakeRepair::Intact);
}

TEST(TakeHeader, OtherFilesAreLeftAlone) {
    TempDir dir;
    const std::filesystem::path path = dir.file("other.wav");
    writeBytes(path, {'n', 'o'});
    EXPECT_EQ(repairTakeHeader(path), TakeRepair::NotATake);
    EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{'n', 'o'}));
}

namespace {

std::vector<float> silenceThen(std::size_t silentFrames, std::size_t loudFrames, float level) {
    std::vector<float> sound(silentFrames, 0.001f);
    sound.resize(silentFrames + loudFrames, level);
    return sound;
}

} // namespace

TEST(TakeGate, ThresholdStartKeepsTenMillisecondsBefore) {
    GateSettings settings;
    settings.rate = 48000;
    settings.maxFrames = 48000 * 50;
    settings.startThresholdDb = -40.0;
    TakeGate gate(settings);
    const auto input = silenceThen(24000, 4800, 0.5f);
    std::vector<float> taken;
    for (std::size_t at = 0; at < input.size(); at += 512) {
        const auto part =
            gate.feed(input.data() + at, std::min<std::size_t>(512, input.size() - at));
        taken.insert(taken.end(), part.begin(), part.end());
    }
    ASSERT_TRUE(gate.started());
    EXPECT_EQ(taken.size(), 480u + 4800u);
    EXPECT_FLOAT_EQ(taken[479], 0.001f);
    EXPECT_FLOAT_EQ(taken[480], 0.5f);
}

TEST(TakeGate, EndsWhenTheFreeTimeIsUsed) {
    GateSettings settings;
    settings.rate = 1000;
    settings.channels = 2;
    settings.maxFrames = 1500;
    TakeGate gate(settings);
    const std::vector<float> block(2 * 1000, 0.2f);
    EXPECT_EQ(gate.feed(block.data(), 1000).size(), 2000u);
    EXPECT_EQ(gate.ended(), GateEnd::None);
    EXPECT_EQ(gate.feed(block.data(), 1000).size(), 1000u);
    EXPECT_EQ(gate.ended(), GateEnd::FreeTimeUsed);
    EXPECT_TRUE(gate.feed(block.data(), 1000).empty());
    EXPECT_EQ(gate.framesTaken(), 1500u);

    // The list's free time shrinks while the take runs: one already that long ends at once.
    TakeGate shrunk(settings);
    EXPECT_EQ(shrunk.feed(block.data(), 1000).size(), 2000u);
    shrunk.setMaxFrames(1200);
    EXPECT_EQ(shrunk.ended(), GateEnd::None);
    EXPECT_EQ(shrunk.feed(block.data(), 1000).size(), 400u);
    EXPECT_EQ(shrunk.ended(), GateEnd::FreeTimeUsed);
    TakeGate passed(settings);
    passed.feed(block.data(), 1000);
    passed.setMaxFrames(600);
    EXPECT_EQ(passed.ended(), GateEnd::FreeTimeUsed);
}

TEST(TakeGate, EndsAfterTheChosenSilence) {
    GateSettings settings;
    settings.rate = 1000;
    settings.maxFrames = 50000;
    settings.silenceStopSeconds = 0.5;
    TakeGate gate(settings);
    // Short gaps do not end it; half a second below the threshold does.
    auto input = silenceThen(0, 300, 0.5f);
    const auto gap = silenceThen(400, 100, 0.5f);
    input.insert(input.end(), gap.begin(), gap.end());
    input.resize(input.size() + 2000, 0.0f);
    const auto taken = gate.feed(input.data(), input.size());
    EXPECT_EQ(gate.ended(), GateEnd::Silence);
    EXPECT_EQ(taken.size(), 300u + 500u + 500u);
}

TEST(TakePlace, FolderAndAFreeName) {
    const std::filesystem::path japanese(u8"録音");
    EXPECT_EQ(takeFolders(std::nullopt, "/home/u/Music", japanese),
              std::vector<std::filesystem::path>{"/home/u/Music/ZelkSampleConv"});
    TempDir dir;
    // Named in the window's language when made; a folder named in another language is kept.
    const std::filesystem::path list = dir.file("list.zsc");
    const auto inEnglish = takeFolders(list, "/home/u/Music", "Recordings");
    const auto inJapanese = takeFolders(list, "/home/u/Music", japanese);
    EXPECT_EQ(inEnglish.front(), dir.file("Recordings"));
    EXPECT_EQ(inJapanese.front(), std::filesystem::path(dir.path()) / japanese);
    EXPECT_EQ(inJapanese.size(), 2u);
    EXPECT_EQ(chooseTakeFolder(inEnglish), dir.file("Recordings"));
    std::filesystem::create_directory(std::filesystem::path(dir.path()) / japanese);
    EXPECT_EQ(chooseTakeFolder(inEnglish), std::filesystem::path(dir.path()) / japanese);

    std::tm began{};
    began.tm_year = 126;
    began.tm_mon = 11;
    began.tm_mday = 18;
    began.tm_hour = 4;
    began.tm_min = 5;
    began.tm_sec = 9;
    const auto first = freeTakePath(dir.path(), began);
    EXPECT_EQ(first.filename(), "2026-12-18 04-05-09.wav");
    writeBytes(first, {0});
    EXPECT_EQ(freeTakePath(dir.path(), began).filename(), "2026-12-18 04-05-09 (2).wav");
    EXPECT_EQ(takeName(dir.path(), began), first);
    writeBytes(dir.file("2026-12-18 04-05-09 (2).wav"), {0});
    EXPECT_EQ(freePathLike(first).filename(), "2026-12-18 04-05-09 (3).wav");
    EXPECT_EQ(freePathLike(dir.file("other.wav")), dir.file("other.wav"));
}
