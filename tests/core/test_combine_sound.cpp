// The combiner from WAV files on disk to the saved bank: the sound table it records, the
// samples it hands to the writer, the limit of the whole bank and its failures.
#include "audio/sound.hpp"
#include "audio/sound_loader.hpp"
#include "encoder/sample_conv.hpp"
#include "error.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <vector>

using zelktest::readBytes;
using zelktest::TempDir;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;
using Table = std::vector<std::int64_t>;

// The whole line with its newline, so that a test can compare the entire diagnostic stream with
// it.
const std::string kTooBig = "ERROR:Frame number is too big.\n";

/// Working-format samples with a pattern that differs from file to file.
Samples pattern(std::size_t count, int seed) {
    Samples samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Computed in 64 bits because the largest test index, 999,999, times 7919 is about 7.9
        // billion. For index 0 and seed 1 the step is 104729, the remainder 44729 and the sample
        // 14729.
        const std::int64_t step = static_cast<std::int64_t>(i) * 7919 + seed * 104729;
        // With the positive seeds used here the remainder is 0 to 59999, so samples stay within
        // -30000 to 29999 and the cast cannot wrap.
        samples[i] = static_cast<std::int16_t>(step % 60000 - 30000);
    }
    return samples;
}

/// A WAV file already in the working format, so that its samples reach the bank unchanged.
std::string workingWav(const TempDir& dir, const std::string& name, const Samples& samples) {
    const std::string path = dir.file(name);
    zelktest::writeWav16(path, samples, 24000, 1);
    return path;
}

// Takes pointers because the elements of an initializer list are copies, which would duplicate
// whole sample vectors. The same pointer may appear twice, for a sound that is listed twice.
Samples concat(std::initializer_list<const Samples*> parts) {
    Samples out;
    for (const Samples* part : parts) {
        out.insert(out.end(), part->begin(), part->end());
    }
    return out;
}

/// The file the writer makes of these samples and this table, with both options on.
Bytes bankOf(const Samples& samples, const Table& start, const Table& length) {
    // The expected bytes come from the writer itself, so these comparisons check what the combiner
    // passes on, not the encoding. The two flags must match those in Export::run, and both tables
    // need the same number of entries.
    return zelk::buildBankFile(samples, static_cast<int>(start.size()), start, length, true, true);
}

// One combiner with its diagnostic stream and a record of the files it loaded. The stream and the
// list are declared before the combiner that uses them, so they are constructed first and
// destroyed last. The loader captures this, so an Export must not be moved or copied after
// construction.
struct Export {
    std::ostringstream diag;
    std::vector<std::string> loaded;
    zelk::SampleConv conv{diag, [this](const std::string& path) {
                              // Recorded before loading, so a path whose load throws still appears
                              // in the list.
                              loaded.push_back(path);
                              return zelk::loadWorkingSound(path);
                          }};
    zelk::SoundTable table;

    void run(const std::vector<std::string>& paths, const std::string& out,
             bool isApplyGain = false) {
        // Each run replaces the table, while the diagnostics and the loaded paths pile up over
        // runs. If combineSound throws, the table keeps its earlier value.
        table = conv.combineSound(paths, out, true, true, isApplyGain);
    }
};

// The expected lengths are frames * 24000 / rate: 66150 at 44100 Hz gives 36000, 12000 at 48000 Hz
// gives 6000 and 11025 at 11025 Hz gives 24000. Channels do not enter into it, because a frame
// holds one sample of each.
TEST(CombineSound, ConvertsEveryWavVariantToTheWorkingFormat) {
    const struct {
        const char* name;
        int rate;
        int channels;
        int format;
        std::int64_t frames;
        std::int64_t expectedFrames;
    } cases[] = {
        {"cd_stereo_16.wav", 44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 66150, 36000},
        {"stereo_24.wav", 48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 12000, 6000},
        {"mono_8.wav", 11025, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 24000},
        {"float.wav", 24000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 12345, 12345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file(c.name);
        zelktest::writeWav(path, zelktest::sine(c.frames, c.rate, c.channels), c.rate, c.channels,
                           c.format);
        Export e;
        e.run({path}, dir.file("out.mid"));
        EXPECT_EQ(e.table.starts, Table{0});
        EXPECT_EQ(e.table.lengths, Table{c.expectedFrames});
        EXPECT_EQ(e.table.totalFrames(), c.expectedFrames);
        // The writer reports its output on this stream even on success, so the test looks for an
        // error instead of expecting silence.
        EXPECT_EQ(e.diag.str().find("ERROR"), std::string::npos) << e.diag.str();
        // Loaded by the same function the combiner was given, so the byte comparison checks the
        // path from working samples to file and not the quality of the conversion.
        const Samples working = zelk::loadWorkingSound(path).samples;
        EXPECT_EQ(readBytes(dir.file("out.mid")), bankOf(working, {0}, {c.expectedFrames}));
    }
}

TEST(CombineSound, TwoSoundsOf1_5And0_25Seconds) {
    TempDir dir;
    const std::string first = dir.file("a.wav");
    const std::string second = dir.file("b.wav");
    zelktest::writeSineWav(first, 66150, 44100, 2);
    zelktest::writeSineWav(second, 11025, 44100, 2);
    Export e;
    e.run({first, second}, dir.file("out.mid"), true);
    // The second sound starts where the first ends, at frame 36000.
    EXPECT_EQ(e.table.starts, (Table{0, 36000}));
    EXPECT_EQ(e.table.lengths, (Table{36000, 6000}));
    EXPECT_EQ(e.table.totalFrames(), 42000);
    // The figures follow from the total: 42000 frames * 2 bytes = 84000, and 42000 / 24000 = 1.75
    // seconds. The text is compared exactly, including the spaces before the line ends.
    EXPECT_EQ(e.diag.str(), "[Output]\nraw_byte:84000 \nframe_count:42000 \ntime:1.750000\n"
                            "sample_late:24000\nbit:2\nch:1\n\n");
}

TEST(CombineSound, SoundsFollowEachOtherIncludingEmptyAndRepeatedFiles) {
    TempDir dir;
    const Samples a = pattern(300, 1), b = pattern(129, 2);
    const std::string pathA = workingWav(dir, "a.wav", a);
    const std::string pathB = workingWav(dir, "b.wav", b);
    const std::string empty = workingWav(dir, "empty.wav", {});
    const std::string out = dir.file("out.mid");

    Export e;
    e.run({pathA, empty, pathB, pathA}, out);
    // The empty file takes an entry but no samples, so the sound after it also starts at 300. Then
    // 300 + 129 = 429 is the start of the repeated file, whose samples are stored a second time
    // instead of pointing back to 0. The end is 429 + 300 = 729.
    const Table start = {0, 300, 300, 429};
    const Table length = {300, 0, 129, 300};
    EXPECT_EQ(e.table.starts, start);
    EXPECT_EQ(e.table.lengths, length);
    EXPECT_EQ(e.table.totalFrames(), 729);
    EXPECT_EQ(readBytes(out), bankOf(concat({&a, &b, &a}), start, length));

    // Every export starts from an empty table.
    e.run({empty}, out);
    // One empty sound still has an entry, with start 0 and length 0. That differs from an empty
    // file list, which gives a table without entries.
    EXPECT_EQ(e.table.starts, Table{0});
    EXPECT_EQ(e.table.lengths, Table{0});
    EXPECT_EQ(e.table.totalFrames(), 0);
    EXPECT_EQ(readBytes(out), bankOf({}, {0}, {0}));
}

TEST(CombineSound, EmptyFileListWritesTheBareTrack) {
    TempDir dir;
    Export e;
    e.run({}, dir.file("out.mid"));
    EXPECT_TRUE(e.table.starts.empty());
    EXPECT_EQ(e.table.totalFrames(), 0);
    EXPECT_EQ(readBytes(dir.file("out.mid")), bankOf({}, {}, {}));
}

TEST(CombineSound, GainScalesSamplesButNotTheTable) {
    TempDir dir;
    Samples a = pattern(1000, 3);
    // The two ends of the 16-bit range, which pattern() does not reach.
    a[0] = 32767;
    a[1] = -32768;
    const std::string path = workingWav(dir, "a.wav", a);
    Samples gained(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Scaled and rounded to the nearest whole number, not truncated: 32767 becomes 18426 and
        // -32768 becomes -18427. Truncation would give -18426 for the second.
        gained[i] = static_cast<std::int16_t>(std::nearbyint(a[i] * 0.5623413251903491));
    }

    Export off;
    off.run({path, path}, dir.file("off.mid"), false);
    Export on;
    // The same file twice shows that each occurrence is scaled exactly once, and a separate Export
    // keeps this table apart from the one without gain.
    on.run({path, path}, dir.file("on.mid"), true);

    const Table start = {0, 1000}, length = {1000, 1000};
    EXPECT_EQ(off.table.starts, start);
    EXPECT_EQ(on.table.starts, start);
    EXPECT_EQ(off.table.lengths, length);
    EXPECT_EQ(on.table.lengths, length);
    EXPECT_EQ(readBytes(dir.file("off.mid")), bankOf(concat({&a, &a}), start, length));
    EXPECT_EQ(readBytes(dir.file("on.mid")), bankOf(concat({&gained, &gained}), start, length));
}

TEST(CombineSound, TotalOfExactly1200000SamplesIsAccepted) {
    TempDir dir;
    const Samples big = pattern(1'000'000, 4), rest = pattern(200'000, 5);
    const std::string out = dir.file("out.mid");
    Export e;
    e.run({workingWav(dir, "big.wav", big), workingWav(dir, "rest.wav", rest)}, out);
    const Table start = {0, 1'000'000}, length = {1'000'000, 200'000};
    EXPECT_EQ(e.table.starts, start);
    EXPECT_EQ(e.table.totalFrames(), 1'200'000);
    // The stream also holds the writer's report, so only the absence of the limit line is checked.
    EXPECT_EQ(e.diag.str().find(kTooBig), std::string::npos);
    EXPECT_EQ(readBytes(out), bankOf(concat({&big, &rest}), start, length));
}

// The intake measured every file, so a sound can only fail to fit when its file grew since:
// the export stops at that file with its name, reads no later file and writes nothing.
TEST(CombineSound, ASoundThatNoLongerFitsStopsTheExportAtThatFile) {
    TempDir dir;
    const std::string big = workingWav(dir, "big.wav", pattern(1'000'000, 4));
    // One sample too many: 1,000,000 + 200,001 = 1,200,001. The small file after it would fit
    // behind the first, so a combiner that skipped the offender and went on would load it.
    const std::string over = workingWav(dir, "over.wav", pattern(200'001, 5));
    const std::string small = workingWav(dir, "small.wav", pattern(100, 6));
    const std::string out = dir.file("out.mid");
    { std::ofstream(out, std::ios::binary).write("old", 3); }
    std::ostringstream diag;
    std::vector<std::string> loaded;
    zelk::SampleConv conv(diag, [&](const std::string& path) {
        loaded.push_back(path);
        return zelk::loadWorkingSound(path);
    });
    try {
        conv.combineSound({big, over, small}, out, true, true, false);
        // Reached only when nothing was thrown. Without it the test would pass the catch block by
        // and miss the absent error.
        ADD_FAILURE() << "no error";
    } catch (const zelk::Error& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind(over + ": no longer fits", 0), 0u) << text;
        EXPECT_NE(text.find("nothing was written"), std::string::npos) << text;
    }
    // The offending file is in the list because its length is known only once it is loaded.
    EXPECT_EQ(loaded, (std::vector<std::string>{big, over}));
    EXPECT_EQ(diag.str(), kTooBig) << "the diagnostic line, and the writer was not reached";
    // The earlier output must survive a failed export with its old bytes, neither emptied nor
    // removed.
    EXPECT_EQ(readBytes(out), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              4)
        << "three WAV files and the old output, no temporary file";
}

TEST(CombineSound, MissingWavStopsTheExportWithItsName) {
    TempDir dir;
    const std::string present = workingWav(dir, "present.wav", pattern(500, 7));
    const std::string gone = workingWav(dir, "gone.wav", pattern(500, 8));
    // Written first and then deleted, like a file that disappears after it was chosen. The third
    // path never existed, so an export that read on would have a second missing file to name.
    std::filesystem::remove(gone);
    const std::string alsoGone = dir.file("also_gone.wav");
    const std::string out = dir.file("out.mid");
    Export e;
    try {
        e.run({present, gone, alsoGone}, out);
        ADD_FAILURE() << "no error";
    } catch (const zelk::Error& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(gone), std::string::npos) << text;
        EXPECT_EQ(text.find(alsoGone), std::string::npos) << "no later path is read: " << text;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(e.loaded, (std::vector<std::string>{present, gone})) << "stops at the missing file";
    EXPECT_EQ(e.diag.str(), "") << "the writer was not reached";
}

} // namespace

namespace {

// Sending builds the bank in memory: it must be the exported file, byte for byte, with the same
// diagnostic lines, and a failure must throw as the export does, with no file anywhere.
TEST(BuildBank, IsTheExportedFileByteForByte) {
    TempDir dir;
    const std::string first = dir.file("a.wav");
    const std::string second = dir.file("b.wav");
    zelktest::writeSineWav(first, 66150, 44100, 2);
    zelktest::writeSineWav(second, 11025, 44100, 2);
    const std::vector<zelk::SoundSource> sources = {zelk::SoundSource::wav(first),
                                                    zelk::SoundSource::wav(second),
                                                    zelk::SoundSource::wav(first)};
    // The two passes use opposite values for all three options, and the first two always differ
    // from each other. The output file is overwritten in the second pass, so each comparison has
    // to happen inside the loop.
    for (const bool options : {true, false}) {
        Export onDisk;
        onDisk.conv.combineSound({first, second, first}, dir.file("out.mid"), options, !options,
                                 options);
        std::ostringstream diag;
        const zelk::BankBuild inMemory =
            zelk::buildBank(sources, {options, !options, options}, diag);
        EXPECT_EQ(inMemory.bytes, readBytes(dir.file("out.mid")));
        EXPECT_EQ(diag.str(), onDisk.diag.str());
    }

    std::ostringstream diag;
    EXPECT_THROW(zelk::buildBank({zelk::SoundSource::wav(dir.file("missing.wav"))}, {}, diag),
                 zelk::Error);
    // Counted before the last export below adds a file of its own. A failed build that left
    // something in the directory would raise the number.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              3)
        << "two WAV files and the exported file";
    // Built without a loader argument, so this covers the combiner's default way of reading files.
    zelk::SampleConv(diag).combineSound({first}, dir.file("again.mid"), true, true, true);
    EXPECT_TRUE(std::filesystem::exists(dir.file("again.mid")));
}

} // namespace
