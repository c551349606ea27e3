// `build` with edits (--trim-silence, --remove-dc, --normalize, --gain-db, --fade-in,
// --fade-out, --snap-zero) end to end: the bank the tool writes holds, byte for byte, what the
// core's applyEdits and silenceTrim make of the same files, its trim moved onto the zero
// crossings a model here predicts when asked; wrong values are usage errors; the 50 s
// count the edited lengths; a file with nothing above the threshold is kept whole and named.
#include "audio/sound_loader.hpp"
#include "bank_fixture.hpp"
#include "encoder/bank_build.hpp"
#include "intake/check_file.hpp"
#include "limits.hpp"
#include "run_cli.hpp"
#include "shaping/apply_edits.hpp"
#include "shaping/silence_trim.hpp"
#include "shaping/zero_crossing.hpp"
#include "source/sound_source.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zelk::shaping::FrameSpan;
using zelk::shaping::Level;
using zelk::shaping::SoundEdits;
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

constexpr int kRate = zelk::SAMPLE_RATE;

/// `lead` frames of silence, `frames` frames of a 440 Hz sine of amplitude `amp` riding on an
/// offset `dc`, then `tail` frames of silence, 16-bit at 24 kHz: the working sound as it is.
std::vector<std::int16_t> paddedTone(std::int64_t lead, std::int64_t frames, std::int64_t tail,
                                     double amp = 8000.0, double dc = 0.0) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(lead), 0);
    for (std::int64_t k = 0; k < frames; ++k) {
        samples.push_back(static_cast<std::int16_t>(
            std::lround(dc + amp * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(k) / kRate))));
    }
    samples.resize(samples.size() + static_cast<std::size_t>(tail), 0);
    return samples;
}

/// A stereo 44.1 kHz file with silence around a quiet tone on a DC offset: every edit changes
/// it, and the resampler's ringing sits where the silence trim looks.
void writeShapeableWav(const std::string& path) {
    std::vector<float> interleaved;
    for (int k = 0; k < 44100; ++k) {
        const bool isTone = k >= 13230 && k < 35280; // 0.3 s … 0.8 s
        const float v = isTone ? 0.05f + 0.2f * std::sin(2.0f * 3.14159265f * 330.0f *
                                                         static_cast<float>(k) / 44100.0f)
                               : 0.0f;
        interleaved.push_back(v);
        interleaved.push_back(v * 0.5f);
    }
    zelktest::writeWav(path, interleaved, 44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

/// What the core makes of these inputs: each WAV file's working sound trimmed at
/// `threshold` (when given) and edited with `edits`, in a bank with the default options.
std::vector<std::uint8_t> coreBank(const std::vector<std::string>& inputs,
                                   std::optional<double> threshold, const SoundEdits& edits,
                                   bool isApplyGain = true) {
    std::vector<zelk::SoundSource> sources;
    for (const std::string& input : inputs) {
        if (zelk::hasWavExtension(input)) {
            sources.push_back(zelk::SoundSource::wav(input));
        } else {
            for (auto& sound : zelk::soundsOfBank(input)) {
                sources.push_back(sound);
            }
        }
    }
    const zelk::SoundLoader edited = [&](const std::string& path) {
        const zelk::Sound working = zelk::loadWorkingSound(path);
        SoundEdits own = edits;
        if (threshold) {
            if (const auto span = zelk::shaping::silenceTrim(working, *threshold)) {
                own = zelk::shaping::withTrim(own, *span);
            }
        }
        return zelk::shaping::applyEdits(working, own);
    };
    std::ostringstream diag;
    return zelk::buildBank(sources, {true, true, isApplyGain}, diag, edited).bytes;
}

struct ShapeCase {
    const char* name;
    std::vector<std::string> flags;
    std::optional<double> threshold;
    SoundEdits edits;
    bool isApplyGain = true;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

SoundEdits edits(bool isRemoveDc, Level level, double dB, double fadeIn = 0, double fadeOut = 0) {
    SoundEdits e;
    e.isRemoveDc = isRemoveDc;
    e.level = level;
    e.levelDb = dB;
    e.fadeInMs = fadeIn;
    e.fadeOutMs = fadeOut;
    return e;
}

const ShapeCase kShapeCases[] = {
    {"TrimSilenceDefault", {"--trim-silence"}, -60.0, {}},
    {"TrimSilenceAtThreshold", {"--trim-silence=-20.5"}, -20.5, {}},
    {"RemoveDc", {"--remove-dc"}, std::nullopt, edits(true, Level::Unchanged, 0)},
    {"NormalizeDefault", {"--normalize"}, std::nullopt, edits(false, Level::Normalize, -1.0)},
    {"NormalizeAfterDcNoGain",
     {"--remove-dc", "--normalize=-0.5", "--no-gain"},
     std::nullopt,
     edits(true, Level::Normalize, -0.5),
     false},
    {"GainThatClipsWithFades",
     {"--gain-db", "+18", "--fade-in", "12.5", "--fade-out=250"},
     std::nullopt,
     edits(false, Level::Gain, 18.0, 12.5, 250.0)},
    {"NegativeGainAsSeparateWord",
     {"--gain-db", "-6"},
     std::nullopt,
     edits(false, Level::Gain, -6.0)},
    {"StretchAfterDcBeforeNormalizeAndFades",
     {"--stretch", "0.8", "--remove-dc", "--normalize", "--fade-out", "10"},
     std::nullopt,
     [] {
         SoundEdits e = edits(true, Level::Normalize, -1.0, 0, 10.0);
         e.stretch = 0.8;
         return e;
     }()},
    {"Everything",
     {"--trim-silence=-40", "--remove-dc", "--normalize=-3", "--fade-in", "5", "--fade-out", "5"},
     -40.0,
     edits(true, Level::Normalize, -3.0, 5.0, 5.0)},
};

class CliBuildShaping : public testing::TestWithParam<ShapeCase> {};

TEST_P(CliBuildShaping, WritesWhatTheCoreMakesOfTheFiles) {
    const ShapeCase& c = GetParam();
    TempDir dir;
    const std::string wav = dir.file("take.wav");
    writeShapeableWav(wav);
    // A bank's sound travels as it is, whatever the edits.
    const std::string bank = dir.file("old.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(600, 5)});
    const std::vector<std::string> inputs = {wav, bank, wav};
    const std::string out = dir.file("out.mid");

    const CliRun run = runCli(concat(concat({"build"}, c.flags), concat({"-o", out}, inputs)));

    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    const auto expected = coreBank(inputs, c.threshold, c.edits, c.isApplyGain);
    EXPECT_EQ(readBytes(out), expected);
    // And the edits did something: the bank differs from the unedited one.
    EXPECT_NE(expected, coreBank(inputs, std::nullopt, {}, c.isApplyGain));
}

INSTANTIATE_TEST_SUITE_P(Options, CliBuildShaping, testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliBuildShaping, TheTableShowsEditedLengths) {
    TempDir dir;
    const std::string wav = dir.file("padded.wav");
    // 0.5 s silence, 1 s of tone, 0.25 s silence: trimmed to 1 s + 2 × 10 ms.
    zelktest::writeWav16(wav, paddedTone(12000, 24000, 6000), kRate, 1);
    const std::string out = dir.file("out.mid");

    const CliRun run = runCli({"build", "--trim-silence", "--normalize", "-o", out, wav});

    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{
                                    "No  Seconds   Frames  Peak dBFS  Clipped  Path",
                                    "00     1.02    24479       -6.0        0  " + wav,
                                }));
}

TEST(CliBuildShaping, AStretchOfOneIsNoStretchAndTheTableShowsTheStretchedLength) {
    TempDir dir;
    const std::string wav = dir.file("tone.wav");
    zelktest::writeWav16(wav, paddedTone(0, 24000, 0), kRate, 1);
    const std::string plain = dir.file("plain.mid");
    const std::string once = dir.file("once.mid");
    ASSERT_EQ(runCli({"build", "-o", plain, wav}).exitCode, kExitOk);
    ASSERT_EQ(runCli({"build", "--stretch", "1.00", "-o", once, wav}).exitCode, kExitOk);
    EXPECT_EQ(readBytes(once), readBytes(plain));

    const CliRun run = runCli({"build", "--stretch=0.75", "-o", dir.file("short.mid"), wav});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_NE(run.out.find("    0.75    18000 "), std::string::npos) << run.out;
}

// Wrong values: exit status 2, one line naming the option and its range, nothing written.
struct UsageCase {
    const char* name;
    std::vector<std::string> flags;
    const char* line;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

const UsageCase kUsageCases[] = {
    {"GainNotANumber",
     {"--gain-db", "loud"},
     "--gain-db: \"loud\" is not a gain from -48 to 48 dB"},
    {"GainTooHigh", {"--gain-db", "48.01"}, "--gain-db: \"48.01\" is not a gain from -48 to 48 dB"},
    {"GainTooLow", {"--gain-db=-49"}, "--gain-db: \"-49\" is not a gain from -48 to 48 dB"},
    {"GainNaN", {"--gain-db", "nan"}, "--gain-db: \"nan\" is not a gain from -48 to 48 dB"},
    {"GainWithUnit", {"--gain-db", "3dB"}, "--gain-db: \"3dB\" is not a gain from -48 to 48 dB"},
    {"NormalizeAboveFullScale",
     {"--normalize=0.5"},
     "--normalize: \"0.5\" is not a peak from -48 to 0 dBFS"},
    {"NormalizeTooLow",
     {"--normalize=-60"},
     "--normalize: \"-60\" is not a peak from -48 to 0 dBFS"},
    {"ThresholdZero",
     {"--trim-silence=0"},
     "--trim-silence: \"0\" is not a threshold from -120 to just below 0 dBFS"},
    {"ThresholdTooLow",
     {"--trim-silence=-121"},
     "--trim-silence: \"-121\" is not a threshold from -120 to just below 0 dBFS"},
    {"ThresholdNotANumber",
     {"--trim-silence=quiet"},
     "--trim-silence: \"quiet\" is not a threshold from -120 to just below 0 dBFS"},
    {"FadeInNegative", {"--fade-in", "-1"}, "--fade-in: \"-1\" is not a fade from 0 to 5000 ms"},
    {"FadeOutTooLong",
     {"--fade-out", "5000.5"},
     "--fade-out: \"5000.5\" is not a fade from 0 to 5000 ms"},
    {"FadeOutEmpty", {"--fade-out", ""}, "--fade-out: \"\" is not a fade from 0 to 5000 ms"},
    {"StretchTooLow", {"--stretch", "0.49"}, "--stretch: \"0.49\" is not a ratio from 0.5 to 2"},
    {"StretchNotANumber", {"--stretch=fast"}, "--stretch: \"fast\" is not a ratio from 0.5 to 2"},
    {"NormalizeAndGain", {"--normalize", "--gain-db", "3"}, "--normalize excludes --gain-db"},
    {"SnapZeroAlone", {"--snap-zero"}, "--snap-zero requires --trim-silence or a slicing option"},
    {"LoudnessTooLow",
     {"--match-loudness=-61"},
     "--match-loudness: \"-61\" is not a loudness from -60 to 0 LUFS"},
    {"LoudnessAboveFullScale",
     {"--match-loudness=1"},
     "--match-loudness: \"1\" is not a loudness from -60 to 0 LUFS"},
    {"LoudnessAsTheNextWord",
     {"--match-loudness", "-14"},
     "--match-loudness -14: an optional value is joined to its option: write --match-loudness=-14"},
    {"LoudnessAndGain",
     {"--match-loudness", "--gain-db", "3"},
     "--gain-db excludes --match-loudness"},
};

class CliBuildShapingUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(CliBuildShapingUsage, ExitsWithTwoNamingTheOptionAndWritesNothing) {
    const UsageCase& c = GetParam();
    TempDir dir;
    const std::string wav = dir.file("a.wav");
    zelktest::writeSineWav(wav, 2400);
    const std::string out = dir.file("out.mid");

    const CliRun run = runCli(concat(concat({"build"}, c.flags), {"-o", out, wav}));

    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(linesOf(run.err).empty());
    EXPECT_EQ(linesOf(run.err).front(), std::string(kErrorPrefix) + c.line);
    EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Values, CliBuildShapingUsage, testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliBuildShaping, FilesThatFitOnlyTrimmedAreTakenWithTheTrim) {
    TempDir dir;
    // 55 s with 5 s of silence on either side, alone longer than a bank; and two files of
    // 30 s with 10 s of silence, which together pass 50 s only untrimmed.
    const std::string longFile = dir.file("long.wav");
    zelktest::writeWav16(longFile, paddedTone(5 * kRate, 45 * kRate, 5 * kRate), kRate, 1);
    const std::string first = dir.file("first.wav");
    const std::string second = dir.file("second.wav");
    zelktest::writeWav16(first, paddedTone(10 * kRate, 20 * kRate, 0), kRate, 1);
    zelktest::writeWav16(second, paddedTone(0, 20 * kRate, 10 * kRate), kRate, 1);
    const std::string out = dir.file("out.mid");

    for (const std::vector<std::string>& inputs :
         {std::vector<std::string>{longFile}, std::vector<std::string>{first, second}}) {
        const CliRun untrimmed = runCli(concat({"build", "-o", out}, inputs));
        EXPECT_EQ(untrimmed.exitCode, kExitFailure) << inputs.front();
        EXPECT_FALSE(std::filesystem::exists(out));

        const CliRun trimmed = runCli(concat({"build", "--trim-silence", "-o", out}, inputs));
        ASSERT_EQ(trimmed.exitCode, kExitOk) << trimmed.err;
        EXPECT_EQ(readBytes(out), coreBank(inputs, -60.0, {}));
        std::filesystem::remove(out);
    }
    const CliRun run = runCli({"build", "--trim-silence", "-o", out, longFile});
    EXPECT_EQ(linesOf(run.out).at(1), "00    45.02  1080479      -17.2        0  " + longFile);
}

TEST(CliBuildShaping, AFileStillTooLongTrimmedIsRefusedSayingSo) {
    TempDir dir;
    // 51 s of sound, and 55 s of silence that the trim leaves whole.
    const std::string sound = dir.file("sound.wav");
    zelktest::writeWav16(sound, paddedTone(0, 51 * kRate, 4 * kRate), kRate, 1);
    const std::string silence = dir.file("silence.wav");
    zelktest::writeWav16(silence, paddedTone(0, 0, 55 * kRate), kRate, 1);
    const std::string out = dir.file("out.mid");

    const CliRun trimmed = runCli({"build", "--trim-silence", "-o", out, sound});
    EXPECT_EQ(trimmed.exitCode, kExitFailure);
    EXPECT_EQ(trimmed.err, std::string(kErrorPrefix) + sound +
                               ": longer than 50 seconds, also with its silence trimmed\n");

    const CliRun whole = runCli({"build", "--trim-silence", "-o", out, silence});
    EXPECT_EQ(whole.exitCode, kExitFailure);
    EXPECT_EQ(whole.err, "zelksampleconv-cli: warning: " + silence +
                             ": no sample reaches -60 dBFS; the silence trim leaves the sound "
                             "whole\n" +
                             kErrorPrefix + silence + ": longer than 50 seconds\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CliBuildShaping, AFileWithNothingAboveTheThresholdIsKeptWholeAndNamed) {
    TempDir dir;
    // Peaks of 32 stay below −60 dBFS (32.768); the other file has sound to trim.
    const std::string quiet = dir.file("quiet.wav");
    zelktest::writeWav16(quiet, paddedTone(2400, 4800, 2400, 32.0), kRate, 1);
    const std::string loud = dir.file("loud.wav");
    zelktest::writeWav16(loud, paddedTone(2400, 4800, 2400), kRate, 1);
    const std::string out = dir.file("out.mid");

    const CliRun run = runCli({"build", "--trim-silence", "-o", out, quiet, loud});

    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.err, "zelksampleconv-cli: warning: " + quiet +
                           ": no sample reaches -60 dBFS; the silence trim leaves the sound "
                           "whole\n");
    EXPECT_EQ(readBytes(out), coreBank({quiet, loud}, -60.0, {}));
    EXPECT_EQ(linesOf(run.out).at(1).substr(0, 25), "00     0.40     9600     ");
    EXPECT_EQ(linesOf(run.out).at(2).substr(0, 25), "01     0.22     5279     ");
}

/// The crossing nearest to `frame` within 240 frames, the earlier of two as near, or `frame`:
/// a frame 0 < i < n is one where x[i] is 0 or x[i−1]·x[i] < 0, and 0 and n always are.
std::int64_t modelSnap(const std::vector<std::int16_t>& x, std::int64_t frame) {
    const auto n = static_cast<std::int64_t>(x.size());
    const auto isCrossing = [&](std::int64_t i) {
        if (i == 0 || i == n) {
            return true;
        }
        const long a = x[static_cast<std::size_t>(i - 1)];
        const long b = x[static_cast<std::size_t>(i)];
        return b == 0 || a * b < 0;
    };
    std::optional<std::int64_t> best;
    for (std::int64_t i = std::max<std::int64_t>(0, frame - 240);
         i <= std::min<std::int64_t>(n, frame + 240); ++i) {
        if (isCrossing(i) && (!best || std::llabs(i - frame) < std::llabs(*best - frame))) {
            best = i;
        }
    }
    return best.value_or(frame);
}

/// The bank of `wav` alone with its working sound trimmed to [start, end), default options.
std::vector<std::uint8_t> bankTrimmedTo(const std::string& wav, std::int64_t start,
                                        std::int64_t end) {
    SoundEdits trim;
    trim.trimStart = start;
    trim.trimEnd = end;
    const zelk::SoundLoader edited = [&](const std::string& path) {
        return zelk::shaping::applyEdits(zelk::loadWorkingSound(path), trim);
    };
    std::ostringstream diag;
    return zelk::buildBank({zelk::SoundSource::wav(wav)}, {true, true, true}, diag, edited).bytes;
}

/// A tone of amplitude 8000 between two stretches of quiet sound below −60 dBFS: a wave of
/// ±`quiet` around `offset` with a period of `period` frames (a sign change every half period
/// when it passes zero, none when the offset keeps it on one side).
std::vector<std::int16_t> toneInQuiet(double quiet, double offset, double period) {
    std::vector<std::int16_t> x = paddedTone(3000, 4800, 3000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i < 3000 || i >= 7800) {
            x[i] = static_cast<std::int16_t>(std::lround(
                offset + quiet * std::sin(2.0 * M_PI * static_cast<double>(i) / period + 0.3)));
        }
    }
    return x;
}

/// The same sound lifted so that it never reaches zero: a quiet 15 ± 10, a loud 5000 ± 4000.
std::vector<std::int16_t> neverCrossing() {
    std::vector<std::int16_t> x = toneInQuiet(10.0, 15.0, 340.0);
    for (std::size_t i = 3000; i < 7800; ++i) {
        x[i] = static_cast<std::int16_t>(5000 + x[i] / 2);
    }
    return x;
}

struct SnapCase {
    const char* name;
    std::vector<std::int16_t> samples;
    /// Whether the model moves the bounds: a case where it does not shows that the option
    /// leaves them alone, one where it does that the option moved them where the rule says.
    bool isMoved;
};

void PrintTo(const SnapCase& c, std::ostream* os) {
    *os << c.name;
}

const SnapCase kSnapCases[] = {
    // Crossings every 170 frames of the quiet wave: each bound has one in reach.
    {"QuietWaveAroundZero", toneInQuiet(20.0, 0.0, 340.0), true},
    // Crossings every 1000 frames: one bound may find none in reach.
    {"SparseCrossings", toneInQuiet(25.0, 0.0, 2000.0), true},
    // The quiet wave rides on an offset and never crosses: only the tone's first and last
    // crossings, at the edge of reach, can take the bounds.
    {"QuietOnAnOffset", toneInQuiet(10.0, 15.0, 340.0), true},
    // No crossing but the sound's own ends, 3000 frames away: the bounds stay.
    {"NeverCrossing", neverCrossing(), false},
    // True silence: every padded bound already sits on a zero.
    {"DigitalSilence", paddedTone(3000, 4800, 3000), false},
};

class CliBuildSnapZero : public testing::TestWithParam<SnapCase> {};

TEST_P(CliBuildSnapZero, TrimsWhereTheModelPutsTheBoundsAndOnlyWhenAsked) {
    const SnapCase& c = GetParam();
    TempDir dir;
    const std::string wav = dir.file("take.wav");
    zelktest::writeWav16(wav, c.samples, kRate, 1);
    const zelk::Sound working = zelk::loadWorkingSound(wav);
    const auto trimmed = zelk::shaping::silenceTrim(working, -60.0);
    ASSERT_TRUE(trimmed);
    std::int64_t start = modelSnap(working.samples, trimmed->start);
    std::int64_t end = modelSnap(working.samples, trimmed->end);
    if (end <= start) {
        start = trimmed->start;
        end = trimmed->end;
    }
    EXPECT_EQ(start != trimmed->start || end != trimmed->end, c.isMoved)
        << start << "-" << end << " against " << trimmed->start << "-" << trimmed->end;
    const std::string out = dir.file("out.mid");

    const CliRun snapped = runCli({"build", "--trim-silence", "--snap-zero", "-o", out, wav});

    ASSERT_EQ(snapped.exitCode, kExitOk) << snapped.err;
    EXPECT_EQ(snapped.err, "");
    EXPECT_EQ(readBytes(out), bankTrimmedTo(wav, start, end));

    const CliRun plain = runCli({"build", "--trim-silence", "-o", out, wav});

    ASSERT_EQ(plain.exitCode, kExitOk) << plain.err;
    EXPECT_EQ(readBytes(out), bankTrimmedTo(wav, trimmed->start, trimmed->end));
    EXPECT_EQ(readBytes(out), coreBank({wav}, -60.0, {}));
}

INSTANTIATE_TEST_SUITE_P(Sounds, CliBuildSnapZero, testing::ValuesIn(kSnapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliBuildSnapZero, WithDcRemovalSnapsOnTheSoundAsItWillBeWritten) {
    // The tone rides on an offset the quiet around it has not: raw, its crossings are where
    // the written sound stands thousands of steps from zero.
    std::vector<std::int16_t> x = toneInQuiet(20.0, 0.0, 340.0);
    for (std::size_t i = 3000; i < 7800; ++i) {
        x[i] = static_cast<std::int16_t>(3000 + x[i] / 2);
    }
    TempDir dir;
    const std::string wav = dir.file("take.wav");
    zelktest::writeWav16(wav, x, kRate, 1);
    const zelk::Sound working = zelk::loadWorkingSound(wav);
    const auto trimmed = zelk::shaping::silenceTrim(working, -60.0);
    ASSERT_TRUE(trimmed);
    SoundEdits dc;
    dc.isRemoveDc = true;
    const FrameSpan written =
        zelk::shaping::snapSpan(working.samples, *trimmed, 1, zelk::shaping::SnappedEnds::Both,
                                zelk::shaping::writtenZero(working.samples, dc, *trimmed));
    const FrameSpan raw = zelk::shaping::snapSpan(working.samples, *trimmed);
    ASSERT_NE(written, raw);
    const std::string out = dir.file("out.mid");

    const CliRun run =
        runCli({"build", "--trim-silence", "--snap-zero", "--remove-dc", "-o", out, wav});

    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(readBytes(out), coreBank({wav}, std::nullopt, zelk::shaping::withTrim(dc, written)));
}

TEST(CliBuildSnapZero, AProjectKeepsTheSnappedFramesAndOpeningItMovesNothing) {
    TempDir dir;
    const std::string wav = dir.file("take.wav");
    zelktest::writeWav16(wav, toneInQuiet(20.0, 0.0, 340.0), kRate, 1);
    const std::string project = dir.file("take.zsc");
    const std::string fromFile = dir.file("from_file.mid");
    const std::string fromProject = dir.file("from_project.mid");

    ASSERT_EQ(runCli({"project", "--trim-silence", "--snap-zero", "-o", project, wav}).exitCode,
              kExitOk);
    ASSERT_EQ(runCli({"build", "--trim-silence", "--snap-zero", "-o", fromFile, wav}).exitCode,
              kExitOk);
    ASSERT_EQ(runCli({"build", "-o", fromProject, project}).exitCode, kExitOk);

    EXPECT_EQ(readBytes(fromProject), readBytes(fromFile));
    EXPECT_NE(readBytes(fromProject), coreBank({wav}, -60.0, {}));
}

} // namespace
