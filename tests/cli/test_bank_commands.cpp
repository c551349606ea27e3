// `zelksampleconv-cli info` and `extract` end to end: the real executable reads back the banks
// that `build` writes; what it reports and extracts is what the bank holds, and a re-encoding
// of the extracted sounds gives the very same bank.
#include "bank/bank_reader.hpp"
#include "run_cli.hpp"
#include "special_files.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>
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
using zelktest::writeBytes;

// Holds only the columns that the tables of build, info and extract share, so that rows printed by
// different commands can be compared with ==. The number and the seconds stay text, which makes
// the comparison one of what was printed, leading zero and rounding included.
struct Row {
    std::string number;
    std::string seconds;
    long long frames = 0;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Row. Without it a failed comparison of tables would print the rows as raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.number << ' ' << r.seconds << ' ' << r.frames;
}

const std::string kBuildHeading = "No  Seconds   Frames  Peak dBFS  Clipped  Path";
const std::string kInfoHeading = "No  Seconds   Frames    Start  Peak dBFS";

/// The rows of the sound table that follows `heading` in `out`: number, seconds, frames.
std::vector<Row> tableAfter(const std::string& out, const std::string& heading) {
    const auto lines = linesOf(out);
    auto line = std::find(lines.begin(), lines.end(), heading);
    std::vector<Row> rows;
    // When the heading is missing, line is already at the end and must not be advanced, as
    // stepping past the end is undefined. The loop then does not run and the result is empty.
    for (line = line == lines.end() ? line : line + 1; line != lines.end(); ++line) {
        Row row;
        // The table has no end mark: it ends at the first line that is not two words and a whole
        // number, or whose first word is not two characters long. After the info table that is
        // "Play commands: sounds 00, 01", where "sounds" cannot be read as a frame count. Columns
        // after the frames are ignored.
        if (!(std::istringstream(*line) >> row.number >> row.seconds >> row.frames) ||
            row.number.size() != 2) {
            break;
        }
        rows.push_back(row);
    }
    return rows;
}

/// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct WavInfo {
    int rate = 0;
    int channels = 0;
    int format = 0;
    std::vector<std::int16_t> samples;
};

// Reads a whole file through libsndfile, with the channels interleaved, so samples holds frames
// times channels values. A file that cannot be opened adds a failure and gives an all-zero
// WavInfo; ADD_FAILURE, unlike the ASSERT macros, may be used in a function that returns a value.
WavInfo readWav(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        ADD_FAILURE() << "cannot open " << path << ": " << sf_strerror(nullptr);
        return {};
    }
    WavInfo wav{info.samplerate, info.channels, info.format, {}};
    wav.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_short(file, wav.samples.data(), info.frames);
    sf_close(file);
    return wav;
}

/// Sounds of several rates, channel counts and sample formats, built into a bank.
struct BuiltBank {
    // Members are initialized in the order of their declaration, and bank calls dir.file, so dir
    // has to stay above it.
    TempDir dir;
    std::vector<std::string> inputs;
    std::string bank = dir.file("bank.mid");
    CliRun build;

    // Writes the inputs and runs the build but checks nothing: the outcome stays in build for the
    // test to assert, since an ASSERT macro cannot be used in a constructor.
    BuiltBank() {
        // The lengths put the conversion to 24 kHz to the test: 22050 frames at 44100 Hz are half
        // a second and become 12000, while 12001 frames at 48000 Hz come to 6000.5, which is no
        // whole number. The sound without frames must still take a number in the bank.
        const struct {
            const char* name;
            int rate;
            int channels;
            int format;
            std::int64_t frames;
        } sounds[] = {
            {"cd stereo.wav", 44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050},
            {"studio.wav", 48000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 12001},
            {"phone.wav", 8000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1999},
            {"empty.wav", 24000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0},
            {"float.wav", 22050, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 3000},
            {"native.wav", 24000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 128},
        };
        // Each sound gets its own pitch, from 220 Hz for the first to about 1671 Hz for the sixth,
        // so that sounds swapped on the way would not hold the same samples.
        double hz = 220.0;
        for (const auto& s : sounds) {
            inputs.push_back(dir.file(s.name));
            zelktest::writeWav(inputs.back(), zelktest::sine(s.frames, s.rate, s.channels, hz, 0.9),
                               s.rate, s.channels, s.format);
            hz *= 1.5;
        }
        build = runCli(concat({"build", "-o", bank}, inputs));
    }
};

TEST(CliBankRoundTrip, InfoAndExtractGiveBackWhatBuildWrote) {
    BuiltBank b;
    ASSERT_EQ(b.build.exitCode, kExitOk) << b.build.err;
    const std::vector<Row> built = tableAfter(b.build.out, kBuildHeading);
    ASSERT_EQ(built.size(), b.inputs.size()) << b.build.out;

    // info: the same sound table, the options that build left on.
    const CliRun info = runCli({"info", b.bank});
    ASSERT_EQ(info.exitCode, kExitOk) << info.err;
    EXPECT_EQ(info.err, "");
    EXPECT_EQ(tableAfter(info.out, kInfoHeading), built) << info.out;
    EXPECT_NE(info.out.find("Reset message: yes\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Play commands: sounds 00, 01, 02, 03, 04, 05\n"), std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("Foreign events: 0\n"), std::string::npos) << info.out;

    // extract: one WAV file per sound, 24 kHz mono 16-bit, holding the decoded codes.
    const std::string folder = b.dir.file("out/sounds");
    const CliRun extract = runCli({"extract", b.bank, "-d", folder});
    ASSERT_EQ(extract.exitCode, kExitOk) << extract.err;
    EXPECT_EQ(tableAfter(extract.out, "No  Seconds   Frames  Path"), built) << extract.out;

    const auto contents = zelk::bank::readBankFile(b.bank);
    std::vector<std::string> extracted;
    for (const auto& sound : contents.sounds) {
        char name[16];
        std::snprintf(name, sizeof name, "/%02d.wav", sound.number);
        extracted.push_back(folder + name);
        const WavInfo wav = readWav(extracted.back());
        EXPECT_EQ(wav.rate, 24000);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // This has to stop the test: with a file that is too long, the loop below would compare
        // samples with codes beyond this sound.
        ASSERT_EQ(static_cast<std::int64_t>(wav.samples.size()), sound.length);
        for (std::size_t i = 0; i < wav.samples.size(); ++i) {
            ASSERT_EQ(
                wav.samples[i],
                zelk::bank::decodeCode(contents.codes[static_cast<std::size_t>(sound.start) + i]))
                << "sound " << sound.number << " sample " << i;
        }
    }

    // Re-encoding the extracted sounds without gain gives every sound its codes back: with the
    // same options, the very same file.
    const std::string again = b.dir.file("again.mid");
    const CliRun rebuild = runCli(concat({"build", "--no-gain", "-o", again}, extracted));
    ASSERT_EQ(rebuild.exitCode, kExitOk) << rebuild.err;
    EXPECT_EQ(tableAfter(rebuild.out, kBuildHeading), built);
    const auto reread = zelk::bank::readBankFile(again);
    ASSERT_EQ(reread.sounds.size(), contents.sounds.size());
    EXPECT_EQ(reread.codes, contents.codes.toVector());
    EXPECT_EQ(readBytes(again), readBytes(b.bank));
}

/// The table's seconds text as JSON writes the number: "1.50" is 1.5, "0.00" is 0.0.
std::string jsonNumber(std::string text) {
    // Trailing zeros go until a single digit follows the point: "0.50" becomes "0.5", and "10.00"
    // stops at "10.0". The text must have a point with a digit after it, as "10" would be cut to
    // "1".
    while (text.back() == '0' && text[text.size() - 2] != '.') {
        text.pop_back();
    }
    return text;
}

TEST(CliBankRoundTrip, JsonCarriesTheSameTable) {
    BuiltBank b;
    ASSERT_EQ(b.build.exitCode, kExitOk) << b.build.err;
    const CliRun json = runCli({"info", "--json", b.bank});
    ASSERT_EQ(json.exitCode, kExitOk) << json.err;
    ASSERT_EQ(linesOf(json.out).size(), 1u) << json.out;
    // The sounds lie in the bank one after another without gaps, so each start is the sum of the
    // frames before it: the 12000 frames of the first sound put the second at 12000.
    std::int64_t start = 0;
    for (const Row& row : tableAfter(b.build.out, kBuildHeading)) {
        // stoi drops the leading zero, since JSON has no number such as 05. The text looked for
        // ends at the key of the peak, because Row does not hold its value.
        const std::string entry = "{\"number\":" + std::to_string(std::stoi(row.number)) +
                                  ",\"start\":" + std::to_string(start) +
                                  ",\"length\":" + std::to_string(row.frames) +
                                  ",\"seconds\":" + jsonNumber(row.seconds) + ",\"peak_dbfs\":";
        EXPECT_NE(json.out.find(entry), std::string::npos) << entry << " in " << json.out;
        start += row.frames;
    }
}

// A small bank whose every figure is known: sounds of 200 and 90 samples, both options on.
struct SmallBank {
    TempDir dir;
    std::string bank;

    explicit SmallBank(const std::string& name = "small.mid") : bank(dir.file(name)) {
        const std::string a = dir.file("a.wav");
        const std::string b = dir.file("b.wav");
        zelktest::writeSineWav(a, 200);
        zelktest::writeSineWav(b, 90);
        const CliRun build = runCli({"build", "--no-gain", "-o", bank, a, b});
        EXPECT_EQ(build.exitCode, kExitOk) << build.err;
    }
};

TEST(CliInfo, PrintsEveryFigureOfTheBank) {
    SmallBank s;
    // The whole output is compared, so an added or moved line fails too. The times follow from
    // 24,000 samples a second: 200 samples last 0.0083 seconds, printed as 0.01, and 90 last
    // 0.00375, printed as 0.00. The playing time is 965 ticks at 480 to the beat, or 2.010
    // seconds.
    const CliRun run = runCli({"info", s.bank});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    // 290 samples in 3 sections; 965 ticks at 60 beats per minute; on the cable 8 + 3 × 137 +
    // 2 × 14 + 2 × 12 bytes at 3,125 bytes a second. The sines' crest of about 16,370 is stored
    // as code 118, which the synthesizer plays as 16,252: −6.1 dBFS.
    EXPECT_EQ(linesOf(run.out),
              (std::vector<std::string>{
                  "File: " + s.bank,
                  "  529 bytes, Standard MIDI File format 0, 1 track, division 480",
                  "Reset message: yes",
                  "Sample bank: 290 samples in 3 sections (0.01 seconds)",
                  "Sounds: 2",
                  "No  Seconds   Frames    Start  Peak dBFS",
                  "00     0.01      200        0       -6.1",
                  "01     0.00       90      200       -6.1",
                  "Play commands: sounds 00, 01",
                  "Playing time: 2.010 seconds at the file's tempo",
                  "MIDI cable at 31,250 baud: 471 bytes, 0.15 seconds",
                  "Foreign events: 0",
              }));
}

TEST(CliInfo, JsonIsOneObjectWithEveryFigureAndEscapedTexts) {
    // A quote, a backslash and a byte that is not UTF-8 in the name (it becomes U+FFFD); a note
    // as a foreign event. Numbers are JSON numbers.
    SmallBank s("we\"ird\\name\xff.mid");
    auto bytes = readBytes(s.bank);
    // The edits below use fixed positions, which hold only for this layout. Another size must stop
    // the test before the wrong bytes are changed.
    ASSERT_EQ(bytes.size(), 529u);
    const std::vector<std::uint8_t> note = {0x00, 0x90, 0x3C, 0x64};
    // Position 29 is the sum of 14 bytes of header chunk, 8 bytes of track chunk header and 7
    // bytes of tempo event.
    bytes.insert(bytes.begin() + 29, note.begin(), note.end()); // after the tempo event
    // Byte 21 is the lowest of four big-endian length bytes. The track has 529 - 22 = 507 bytes,
    // 0x01FB, so adding 4 gives 0x01FF; an insertion one byte longer would need a carry into byte
    // 20.
    bytes[21] += 4;                                             // the track chunk's length
    writeBytes(s.bank, bytes);

    const CliRun run = runCli({"info", "--json", s.bank});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const std::string folder = s.dir.path();
    // The file grows by four bytes to 533 but the cable count only by three, from 471 to 474,
    // because delta times are not sent; 474 / 3,125 is 0.15168 seconds. The note has delta time 0,
    // so the playing time stays 965 / 480 = 2.010417. It is event 2, as the tempo event before it
    // counts as 1.
    EXPECT_EQ(run.out,
              "{\"file\":\"" + folder +
                  "/we\\\"ird\\\\name\xEF\xBF\xBD.mid\",\"file_bytes\":533,"
                  "\"format\":0,\"tracks\":1,\"division\":480,\"reset\":true,\"samples\":290,"
                  "\"sections\":3,\"seconds\":0.01,\"sounds\":["
                  "{\"number\":0,\"start\":0,\"length\":200,\"seconds\":0.01,\"peak_dbfs\":-6.1,"
                  "\"loudness_lufs\":-26.6},"
                  "{\"number\":1,\"start\":200,\"length\":90,\"seconds\":0.0,\"peak_dbfs\":-6.1,"
                  "\"loudness_lufs\":-30.2}],"
                  "\"play_commands\":[0,1],\"playing_seconds\":2.010417,\"cable_bytes\":474,"
                  "\"cable_seconds\":0.15168,\"foreign_count\":1,\"foreign\":[{\"track\":1,"
                  "\"event\":2,\"offset\":29,"
                  "\"tick\":0,\"what\":\"note on on channel 1 60 100\"}]}\n");
}

TEST(CliExtract, RefusesToOverwriteWithoutForce) {
    SmallBank s;
    const std::string folder = s.dir.file("x");
    ASSERT_EQ(runCli({"extract", s.bank, "-d", folder}).exitCode, kExitOk);
    const std::string first = folder + "/00.wav";
    writeBytes(first, {'k', 'e', 'e', 'p'});

    const CliRun again = runCli({"extract", s.bank, "-d", folder});
    EXPECT_EQ(again.exitCode, kExitFailure);
    // Both files are named although the first alone is reason enough to refuse: the tool has to
    // look at each target before it gives up.
    EXPECT_EQ(linesOf(again.err),
              (std::vector<std::string>{
                  kErrorPrefix + first + ": already exists; give --force to replace it",
                  kErrorPrefix + folder + "/01.wav: already exists; give --force to replace it",
              }));
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(readBytes(first), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));

    const CliRun forced = runCli({"extract", "--force", s.bank, "-d", folder});
    EXPECT_EQ(forced.exitCode, kExitOk) << forced.err;
    EXPECT_EQ(readWav(first).samples.size(), 200u);
    // Nothing but the sounds is left in the folder: no temporary files.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"00.wav", "01.wav"}));
}

// Five sounds, the fifth far larger than the others: a file-size limit between the two makes
// the fifth file fail after four have been written.
TEST(CliExtract, AFailureOnTheFifthSoundLeavesNothingBehind) {
    TempDir dir;
    std::vector<std::string> inputs;
    for (int i = 0; i < 5; ++i) {
        const char name[] = {'s', static_cast<char>('0' + i), '.', 'w', 'a', 'v', '\0'};
        inputs.push_back(dir.file(name));
        // The first four files need about 200 bytes of samples each and the fifth 48,000, so the
        // limit of 16,384 bytes stops the fifth alone.
        zelktest::writeSineWav(inputs.back(), i < 4 ? 100 : 24000);
    }
    const std::string bank = dir.file("bank.mid");
    ASSERT_EQ(runCli(concat({"build", "-o", bank}, inputs)).exitCode, kExitOk);

    // The two folders ask for opposite things: extract has to make new and new/sounds and take
    // both away again, but must leave a folder that was there before, with the file in it.
    const std::string fresh = dir.file("new/sounds");
    const std::string existing = dir.file("existing");
    std::filesystem::create_directory(existing);
    writeBytes(existing + "/keep.txt", {'k'});
    for (const std::string& folder : {fresh, existing}) {
        SCOPED_TRACE(folder);
        // The limit binds only the child process. Going over it raises SIGXFSZ, whose default
        // action ends the program, so exit status 1 and a message show that the failure came back
        // as a write error instead.
        const CliRun run = runCli({"extract", bank, "-d", folder}, {.fileSizeBytes = 16384});
        EXPECT_EQ(run.exitCode, kExitFailure);
        EXPECT_EQ(run.err,
                  kErrorPrefix + folder + "/04.wav: cannot write the file: File too large\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("new"))) << "the folders it made go again";
    EXPECT_EQ(namesIn(existing), std::vector<std::string>{"keep.txt"});
}

// --force replaces files, never a folder, a named pipe or a device standing where a sound goes.
TEST(CliExtract, ForceReplacesOnlyFiles) {
    SmallBank s;
    for (std::size_t k = 0; k < 5; ++k) {
        // A fresh set each time, so that a symbolic link still finds its pipe.
        const std::string made = s.dir.file("made" + std::to_string(k));
        std::filesystem::create_directory(made);
        // The list is a temporary, so the entry is copied out of it; a reference would be left
        // dangling. at() throws if there are fewer than five kinds.
        const auto special = zelktest::makeSpecialFiles(made, ".wav").at(k);
        SCOPED_TRACE(special.kind);
        const std::string folder = s.dir.file(std::string("out_") + special.kind);
        std::filesystem::create_directory(folder);
        const std::string first = folder + "/00.wav";
        std::filesystem::rename(special.path, first);

        // Opening a named pipe for writing waits for a reader. Should the tool do that, the
        // watchdog ends it after 30 seconds with exit code 142, and the check for status 1 fails.
        const CliRun run = runCli({"extract", "--force", s.bank, "-d", folder},
                                  {.fileSizeBytes = {}, .watchdogSeconds = 30});
        EXPECT_EQ(run.exitCode, kExitFailure);
        EXPECT_EQ(run.err, kErrorPrefix + first + ": not replaced: " + special.reason + "\n");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"00.wav"});
        EXPECT_FALSE(std::filesystem::is_regular_file(first));
    }
}

TEST(CliExtract, SaysWhenAFileStandsWhereTheFolderShouldBe) {
    SmallBank s;
    const std::string inTheWay = s.dir.file("in the way");
    writeBytes(inTheWay, {'x'});
    const CliRun run = runCli({"extract", s.bank, "-d", inTheWay});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_EQ(run.err, kErrorPrefix + inTheWay +
                           ": cannot create the folder: a file of that name is in the way\n");
    EXPECT_EQ(readBytes(inTheWay), (std::vector<std::uint8_t>{'x'}));
}

TEST(CliBankCommands, RefuseBrokenFilesWithTheReaderMessage) {
    SmallBank s;
    const auto good = readBytes(s.bank);
    const std::string broken = s.dir.file("broken.mid");
    const std::string folder = s.dir.file("never");
    // The second case keeps 300 of the bank's 529 bytes. The last is a complete MIDI file of 26
    // bytes: format 0, one track, division 480, and in the track nothing but the end-of-track
    // event.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string message;
    } cases[] = {
        {"not MIDI", {'R', 'I', 'F', 'F'}, "not a Standard MIDI File"},
        {"truncated", {good.begin(), good.begin() + 300}, "the file is truncated"},
        {"no bank",
         {'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    1,
          0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0},
         "holds no sample bank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(broken, c.bytes);
        for (const auto& args : {std::vector<std::string>{"info", broken},
                                 std::vector<std::string>{"info", "--json", broken},
                                 std::vector<std::string>{"extract", broken, "-d", folder}}) {
            const CliRun run = runCli(args);
            EXPECT_EQ(run.exitCode, kExitFailure);
            EXPECT_EQ(run.out, "");
            // rfind with position 0 can match only at the start, so this checks how the line
            // begins; the message may go on after the expected part.
            EXPECT_EQ(run.err.rfind(kErrorPrefix + broken + ": " + c.message, 0), 0u) << run.err;
            EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        }
        EXPECT_FALSE(std::filesystem::exists(folder)) << "extract made its folder for nothing";
    }

    const CliRun missing = runCli({"info", s.dir.file("missing.mid")});
    EXPECT_EQ(missing.exitCode, kExitFailure);
    EXPECT_EQ(missing.err, std::string(kErrorPrefix) + s.dir.file("missing.mid") +
                               ": cannot read the file: No such file or directory\n");
}

TEST(CliBankCommands, WrongUsageExitsWithTwo) {
    SmallBank s;
    // These leave out the file, give an unknown option, give two files, leave out the folder and
    // leave out the bank. Status 2 marks a wrong command line, against 1 for a command that was
    // understood but failed.
    for (const auto& args : {
             std::vector<std::string>{"info"},
             std::vector<std::string>{"info", "--bogus", s.bank},
             std::vector<std::string>{"info", s.bank, s.bank},
             std::vector<std::string>{"extract", s.bank},
             std::vector<std::string>{"extract", "-d", s.dir.file("x")},
         }) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, kExitUsage) << args.front() << ' ' << args.back();
        EXPECT_EQ(run.err.rfind(kErrorPrefix, 0), 0u) << run.err;
    }
}

} // namespace
