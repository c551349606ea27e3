// `build` with banks among its inputs: a bank the tool made, built again with the same
// options, is the same file; `build -o new.mid old.mid extra.wav` appends a sound to a bank,
// even when new.mid is old.mid; a bank that does not fit, a damaged one and a .mid that is no
// bank are refused.
#include "bank/bank_reader.hpp"
#include "bank_fixture.hpp"
#include "limits.hpp"
#include "run_cli.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zelktest::concat;
using zelktest::kExitFailure;
using zelktest::kExitOk;
using zelktest::readBytes;
using zelktest::runCli;
using zelktest::TempDir;
using Bytes = std::vector<std::uint8_t>;

/// "s7.wav" and the like, written out without `"s" + std::to_string(k)`, for which GCC 12 warns
/// of an overlapping copy that cannot happen.
std::string wavName(int k) {
    std::string name = "s";
    name += std::to_string(k);
    name += ".wav";
    return name;
}

// Both options are on by default and have only a switch to turn them off, so two true values give
// an empty list. The first build and the rebuild must get the same list, or their files would
// differ.
std::vector<std::string> optionArgs(bool reset, bool play) {
    std::vector<std::string> args;
    if (!reset) {
        args.push_back("--no-reset");
    }
    if (!play) {
        args.push_back("--no-play");
    }
    return args;
}

// Copies the stored codes of one sound out of the bank's common run of codes, from start for
// length entries, without decoding them. An index past the last sound makes at() throw.
Bytes codesOf(const zelk::bank::BankContents& bank, std::size_t sound) {
    Bytes codes;
    const auto& entry = bank.sounds.at(sound);
    for (std::int64_t k = 0; k < entry.length; ++k) {
        codes.push_back(bank.codes[static_cast<std::size_t>(entry.start + k)]);
    }
    return codes;
}

TEST(CliBuildBanks, ABankBuiltAgainWithItsOptionsIsTheSameFile) {
    // The last case fills a bank to the limit: two sounds of FRAME_NUM_MAX / 2 frames are 50
    // seconds in all, so reading the bank back must not count a frame too many.
    const struct {
        const char* name;
        int sounds;
        std::int64_t frames;
        bool reset;
        bool play;
    } cases[] = {
        {"1 sound", 1, 36000, true, true},
        {"1 sound, neither", 1, 1080, false, false},
        {"32 sounds, no reset", 32, 2400, false, true},
        {"50 seconds, no play", 2, zelk::FRAME_NUM_MAX / 2, true, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::vector<std::string> wavs;
        for (int k = 0; k < c.sounds; ++k) {
            wavs.push_back(dir.file(wavName(k)));
            zelktest::writeSineWav(wavs.back(), c.frames);
        }
        const std::string made = dir.file("made.mid");
        ASSERT_EQ(runCli(concat(concat({"build", "-o", made}, optionArgs(c.reset, c.play)), wavs))
                      .exitCode,
                  kExitOk)
            << c.name;
        // The bank was first built with gain on. Rebuilding it must give the same bytes with and
        // without gain, which holds only if codes read from a bank are passed on as they are and
        // not scaled again. The second pass also replaces the again.mid of the first.
        for (const char* gain : {"", "--no-gain"}) {
            std::vector<std::string> args =
                concat({"build", "-o", dir.file("again.mid"), made}, optionArgs(c.reset, c.play));
            if (*gain != '\0') {
                args.push_back(gain);
            }
            const auto run = runCli(args);
            ASSERT_EQ(run.exitCode, kExitOk) << c.name << run.err;
            EXPECT_EQ(readBytes(dir.file("again.mid")), readBytes(made)) << c.name << gain;
        }
    }
}

TEST(CliBuildBanks, AnOldBankAndAWavFileMakeANewBankWithOneMoreSound) {
    TempDir dir;
    const std::string old = dir.file("old.mid");
    zelktest::writeBank(old, {zelktest::codeRun(300), zelktest::codeRun(1000, 40)});
    const std::string extra = dir.file("extra.wav");
    zelktest::writeSineWav(extra, 4800, 44100, 2);
    // The WAV file built by itself gives the codes expected for it as the third sound below: its
    // encoding must not depend on the bank sounds before it.
    ASSERT_EQ(runCli({"build", "-o", dir.file("alone.mid"), extra}).exitCode, kExitOk);

    const auto run = runCli({"build", "-o", dir.file("new.mid"), old, extra});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_NE(run.out.find(old + " #00"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(old + " #01"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(extra), std::string::npos) << run.out;
    const auto made = zelk::bank::readBank(readBytes(dir.file("new.mid")), "new.mid");
    const auto alone = zelk::bank::readBank(readBytes(dir.file("alone.mid")), "alone.mid");
    ASSERT_EQ(made.sounds.size(), 3u);
    EXPECT_EQ(codesOf(made, 0), zelktest::codeRun(300));
    EXPECT_EQ(codesOf(made, 1), zelktest::codeRun(1000, 40));
    EXPECT_EQ(codesOf(made, 2), codesOf(alone, 0));
}

TEST(CliBuildBanks, ABankMayBeReplacedByTheBankMadeFromIt) {
    TempDir dir;
    const std::string old = dir.file("old.mid");
    zelktest::writeBank(old, {zelktest::codeRun(300)});
    const std::string extra = dir.file("extra.wav");
    zelktest::writeSineWav(extra, 4800);
    // The expected file has to be made first, while old.mid still holds the original bank; the
    // next build replaces it.
    ASSERT_EQ(runCli({"build", "-o", dir.file("new.mid"), old, extra}).exitCode, kExitOk);

    // Here the output is also an input, which the tool refuses for a WAV file. So the old bank
    // must have been read completely before its file is replaced.
    const auto run = runCli({"build", "-o", old, old, extra});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(readBytes(old), readBytes(dir.file("new.mid")));
}

TEST(CliBuildBanks, BanksThatDoNotFitOrAreNoneAreRefusedAndNothingIsWritten) {
    TempDir dir;
    std::vector<std::string> wavs;
    // The limit counts sounds, not files: 31 WAV files and a bank of two sounds are only 32 inputs
    // but 33 sounds, one more than fits.
    for (int k = 0; k < 31; ++k) {
        wavs.push_back(dir.file(wavName(k)));
        zelktest::writeSineWav(wavs.back(), 240);
    }
    const std::string two = dir.file("two.mid");
    zelktest::writeBank(two, {zelktest::codeRun(10), zelktest::codeRun(10)});
    const std::string damaged = dir.file("damaged.mid");
    Bytes bytes = zelktest::bankBytes({zelktest::codeRun(3000)});
    bytes.resize(bytes.size() - 200);
    zelktest::writeBytes(damaged, bytes);
    const std::string song = dir.file("song.MID");
    zelktest::writeBytes(song, {'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    1,
                                0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0});
    // This bank holds exactly the permitted 50 seconds, so the tool could take it alone; the 240
    // frames of the WAV file before it push the total over the limit.
    const std::string longBank = dir.file("long.mid");
    zelktest::writeBank(longBank, {Bytes(zelk::FRAME_NUM_MAX, 64)});

    const struct {
        std::vector<std::string> inputs;
        std::string refused;
        const char* reason;
    } cases[] = {
        {concat(wavs, {two}), two, "too many files"},
        {{wavs[0], longBank}, longBank, "50 seconds"},
        {{damaged}, damaged, ""},
        {{song, wavs[0]}, song, ""},
    };
    for (const auto& c : cases) {
        const std::string out = dir.file("out.mid");
        const auto run = runCli(concat({"build", "-o", out}, c.inputs));
        EXPECT_EQ(run.exitCode, kExitFailure) << c.refused;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.refused), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_TRUE(readBytes(out).empty()) << c.refused;
    }
}

} // namespace
