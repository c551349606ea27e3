// The sample-bank file, byte for byte: codes, message layout, options and failures of the
// writer. The combiner, fed from WAV files, is tested in test_combine_sound.cpp.
#include "encoder/sample_conv.hpp"
#include "error.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"
#include "zelklib/codec_tables.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <locale>
#include <span>
#include <sstream>
#include <string>
#include <vector>

using zelktest::readBytes;
using zelktest::TempDir;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Table = std::vector<std::int64_t>;

// Builds the expected bank file byte by byte and compares it with what the writer produces.
// ExpectedBank collects events in call order and file() wraps them in the headers and the end
// event, while referenceCode computes the sample codes apart from the writer's own conversion. The
// tests go from single codes through whole files in memory to files on disk with their diagnostic
// lines and failures. The last one has a separate Python reader list the events, which checks the
// layout without ExpectedBank.
constexpr std::size_t kFileHeaderBytes = 22; // MThd chunk and MTrk chunk header
// One message is 11 bytes up to and including the two index bytes, then 128 codes and the closing
// F7.
constexpr std::size_t kDataMessageBytes = 140;

/// The offset code straight from the curve, with floor division, kept apart from the code
/// under test.
int referenceCode(int x) {
    // Division must round down, not toward zero: -9 / 4 gives -3, which leads to code 63, and -1 /
    // 4 gives -1, which still rounds to code 64. The shift by 8192 puts u in 0 to 16383.
    const int u = static_cast<int>(std::floor(x / 4.0)) + 8192;
    // The lowest step needs its own case: the curve would give -63 + 64 = 1 for it, so code 0
    // could never occur.
    if (u == 0) {
        return 0;
    }
    const double s = (u - 8192) / 8192.0;
    const double sign = s > 0 ? 1.0 : (s < 0 ? -1.0 : 0.0);
    const double v = sign * std::log(1.0 + 127.0 * std::fabs(s)) / std::log(128.0);
    return static_cast<int>(std::nearbyint(v * 63.0)) + 64;
}

/// The code the writer puts into a sample-data message for one sample.
int writtenCode(int x) {
    // Callers pass only values in the 16-bit range; anything wider would be changed by this cast
    // before it is encoded.
    const auto sample = static_cast<std::int16_t>(x);
    std::uint8_t code = 0;
    zelklib::ulaw::encodeSamples(std::span(&sample, 1), &code);
    return code;
}

void appendTo(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

/// Assembles the expected file from the documented bytes of each event.
class ExpectedBank {
  public:
    // Every file starts with this tempo event of 0x0F4240 = 1,000,000 microseconds per quarter
    // note. With the 480 ticks per quarter in the header, 480 ticks last one second.
    ExpectedBank() { add({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}); }

    ExpectedBank& reset() {
        return add({0x00, 0xF0, 0x07, 0x00, 0x48, 0x05, 0x7F, 0x00, 0x00, 0xF7});
    }

    /// A sample-data message: its two index bytes, then `samples` as codes, filled up with 64.
    ExpectedBank& data(std::uint8_t indexHigh, std::uint8_t indexLow,
                       const std::vector<std::int16_t>& samples) {
        // The length 81 08 is a variable-length number: 1 × 128 + 8 = 136. It counts the 7 bytes
        // from 00 to the index, the 128 codes and the closing F7.
        add({0x01, 0xF0, 0x81, 0x08, 0x00, 0x48, 0x05, 0x7F, 0x30, indexHigh, indexLow});
        // Runs to 128 whatever the size of `samples`, so a short slice is filled up and anything
        // past 128 would be dropped unnoticed.
        for (std::size_t i = 0; i < 128; ++i) {
            events_.push_back(
                i < samples.size() ? static_cast<std::uint8_t>(referenceCode(samples[i])) : 64);
        }
        return add({0xF7});
    }

    // The length byte 0x0D is fixed at 13, the twelve given bytes plus F7, so the caller must pass
    // exactly twelve. The last six are start and length, three bytes each with 7 bits per byte:
    // 200 is 00 01 48, as 1 × 128 + 72.
    ExpectedBank& setting(const Bytes& twelveDataBytes) {
        add({0x01, 0xF0, 0x0D});
        events_.insert(events_.end(), twelveDataBytes.begin(), twelveDataBytes.end());
        return add({0xF7});
    }

    // The delta time 83 60 is 3 × 128 + 96 = 480 ticks, one second after the event before. The
    // other three controller events follow at delta 0 and repeat the status byte B0, so running
    // status is not used.
    ExpectedBank& play(std::uint8_t sound) {
        return add({0x83, 0x60, 0xB0, 0x63, 0x0B, 0x00, 0xB0, 0x62, 0x00, 0x00, 0xB0, 0x06, sound,
                    0x00, 0xB0, 0x26, 0x00});
    }

    Bytes file() const {
        // The 4 covers the end-of-track event, which is appended only below but belongs to the
        // track length. The events themselves stay unchanged, so file() can be called again.
        const auto length = static_cast<std::uint32_t>(events_.size() + 4);
        Bytes out;
        out.reserve(22 + length);
        appendTo(out, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'});
        // Writes the length with its highest byte first, as MIDI files require.
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<std::uint8_t>(length >> shift));
        }
        out.insert(out.end(), events_.begin(), events_.end());
        appendTo(out, {0x00, 0xFF, 0x2F, 0x00});
        return out;
    }

  private:
    ExpectedBank& add(std::initializer_list<std::uint8_t> bytes) {
        appendTo(events_, bytes);
        return *this;
    }
    Bytes events_;
};

/// Samples whose codes are never 64, so that a fill code cannot pass for a sample.
std::vector<std::int16_t> loudRamp(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Magnitudes run from 1000 to 31999 and so fit 16 bits. The quietest samples, 1000 and
        // -1000, give the codes 85 and 43, well away from 64.
        const int magnitude = 1000 + static_cast<int>((i * 997) % 31000);
        samples[i] = static_cast<std::int16_t>(i % 2 == 0 ? magnitude : -magnitude);
    }
    return samples;
}

// `from + count` must not pass the end of `v`; nothing here checks it, so callers cut the last
// piece to size.
std::vector<std::int16_t> slice(const std::vector<std::int16_t>& v, std::size_t from,
                                std::size_t count) {
    return {v.begin() + static_cast<std::ptrdiff_t>(from),
            v.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

zelk::Sound workingSound(std::vector<std::int16_t> samples) {
    zelk::Sound sound;
    sound.samples = std::move(samples);
    return sound;
}

TEST(SampleToCode, DocumentedValues) {
    // The samples -32768 to -32765 share the lowest step of four and give 0, while -32764 opens
    // the next step and gives 1.
    const struct {
        int sample;
        int code;
    } cases[] = {{-32768, 0}, {-32767, 0}, {-32766, 0}, {-32765, 0}, {-32764, 1},
                 {-9, 63},    {-1, 64},    {0, 64},     {32767, 127}};
    for (const auto& c : cases) {
        EXPECT_EQ(writtenCode(c.sample), c.code) << "sample " << c.sample;
    }
}

TEST(SampleToCode, EverySampleMatchesTheCurve) {
    // The counter is an int because a 16-bit one could not go past 32767 to end the loop.
    for (int x = -32768; x <= 32767; ++x) {
        ASSERT_EQ(writtenCode(x), referenceCode(x)) << "sample " << x;
    }
}

TEST(BuildBankFile, OneSampleWithOptionsOff) {
    // The first sample-data message follows the tempo event with delta time 1 even without
    // the reset message.
    const std::vector<std::int16_t> samples = {-32768};
    const Table start = {0}, length = {1};
    // The data message holds code 0 for the one sample and then 127 fill codes; the setting still
    // gives the length as 1, so the fill is not part of the sound.
    const Bytes expected =
        ExpectedBank()
            .data(0x00, 0x00, samples)
            .setting({0x00, 0x48, 0x05, 0x7F, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01})
            .file();
    EXPECT_EQ(zelk::buildBankFile(samples, 1, start, length, false, false), expected);
}

TEST(BuildBankFile, TwoHundredSamplesWithBothOptions) {
    const auto samples = loudRamp(200);
    const Table start = {0}, length = {200};
    const Bytes expected =
        ExpectedBank()
            .reset()
            .data(0x00, 0x00, slice(samples, 0, 128))
            .data(0x00, 0x01, slice(samples, 128, 72))
            .setting({0x00, 0x48, 0x05, 0x7F, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x48})
            .play(0)
            .file();
    const Bytes file = zelk::buildBankFile(samples, 1, start, length, true, true);
    EXPECT_EQ(file, expected);
    // Track length: 7 + 10 + 2 × 140 + 16 + 17 + 4.
    ASSERT_GE(file.size(), kFileHeaderBytes);
    // The sum is 334, or 0x14E. It stands at bytes 18 to 21, behind the 14-byte MThd chunk and the
    // four letters MTrk.
    EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 22), (Bytes{0x00, 0x00, 0x01, 0x4E}));
}

TEST(BuildBankFile, MultipleOf128HasNoFill) {
    const auto samples = loudRamp(256);
    // The second sound starts at sample 100, inside the first message: sounds lie end to end in
    // the sample stream and are not aligned to messages.
    const Table start = {0, 100}, length = {100, 156};
    const Bytes expected =
        ExpectedBank()
            .data(0x00, 0x00, slice(samples, 0, 128))
            .data(0x00, 0x01, slice(samples, 128, 128))
            .setting({0x00, 0x48, 0x05, 0x7F, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64})
            .setting({0x00, 0x48, 0x05, 0x7F, 0x31, 0x01, 0x00, 0x00, 0x64, 0x00, 0x01, 0x1C})
            .play(0)
            .play(1)
            .file();
    EXPECT_EQ(zelk::buildBankFile(samples, 2, start, length, false, true), expected);
}

TEST(BuildBankFile, EmptyBankHoldsOnlyTempoResetAndEnd) {
    // With no sounds, the play option has nothing to add, so only the reset option changes the
    // bytes.
    for (const bool reset : {false, true}) {
        for (const bool play : {false, true}) {
            ExpectedBank expected;
            if (reset) {
                expected.reset();
            }
            EXPECT_EQ(zelk::buildBankFile({}, 0, {}, {}, reset, play), expected.file())
                << "reset " << reset << " play " << play;
        }
    }
}

TEST(BuildBankFile, FullBankOf1200000Samples) {
    const std::vector<std::int16_t> samples(1'200'000, 0);
    const Table start = {0}, length = {1'200'000};
    const Bytes file = zelk::buildBankFile(samples, 1, start, length, true, false);
    // 1,200,000 / 128 is exactly 9375, so the last message is full and has the index 9374 = 73 ×
    // 128 + 30, written 49 1E below.
    constexpr std::size_t kMessages = 9375;
    ASSERT_EQ(file.size(), kFileHeaderBytes + 7 + 10 + kMessages * kDataMessageBytes + 16 + 4);

    const std::size_t firstMessage = kFileHeaderBytes + 7 + 10;
    for (std::size_t k = 0; k < kMessages; k += 1000) {
        const std::size_t at = firstMessage + k * kDataMessageBytes;
        // The message number is split into two 7-bit halves, as data bytes inside a MIDI message
        // must stay below 0x80.
        EXPECT_EQ(file[at + 9], (k >> 7) & 0x7F) << "message " << k;
        EXPECT_EQ(file[at + 10], k & 0x7F) << "message " << k;
    }
    const std::size_t last = firstMessage + (kMessages - 1) * kDataMessageBytes;
    EXPECT_EQ(Bytes(file.begin() + last, file.begin() + last + 11),
              (Bytes{0x01, 0xF0, 0x81, 0x08, 0x00, 0x48, 0x05, 0x7F, 0x30, 0x49, 0x1E}));
    const std::size_t setting = last + kDataMessageBytes;
    // The length 49 1F 00 is 73 × 16384 + 31 × 128 = 1,200,000, so it needs all three bytes.
    EXPECT_EQ(Bytes(file.begin() + setting, file.begin() + setting + 16),
              (Bytes{0x01, 0xF0, 0x0D, 0x00, 0x48, 0x05, 0x7F, 0x31, 0x00, 0x00, 0x00, 0x00, 0x49,
                     0x1F, 0x00, 0xF7}));
}

TEST(BuildBankFile, ShortSoundTableFails) {
    const std::vector<std::int16_t> samples(300, 100);
    const struct {
        Table start;
        Table length;
    } cases[] = {{{0}, {300}}, {{0, 150}, {150}}, {{0}, {150, 150}}, {{}, {}}};
    // Each row claims two sounds but has fewer than two starts, fewer than two lengths, or both,
    // so either list must be checked by itself.
    for (const auto& c : cases) {
        EXPECT_THROW(zelk::buildBankFile(samples, 2, c.start, c.length, true, true), zelk::Error);
    }
}

TEST(SampleConversion, TwoSoundsOf36000And6000) {
    TempDir dir;
    const std::string out = dir.file("bank.mid");
    const auto samples = loudRamp(42'000);
    std::ostringstream diag;
    zelk::SampleConv conv(diag);
    const zelk::SoundTable table{{0, 36'000}, {36'000, 6'000}};
    conv.sampleConversion(workingSound(samples), 2, table, out, true, true);

    EXPECT_EQ(diag.str(), "[Output]\nraw_byte:84000 \nframe_count:42000 \ntime:1.750000\n"
                          "sample_late:24000\nbit:2\nch:1\n\n");

    ExpectedBank expected;
    expected.reset();
    // 42,000 samples are 328 full messages and 16 samples more, so message 328 carries 112 fill
    // codes. From message 128 on, the high index byte is no longer zero.
    for (std::size_t k = 0; k < 329; ++k) {
        const std::size_t from = k * 128;
        expected.data(static_cast<std::uint8_t>(k >> 7), static_cast<std::uint8_t>(k & 0x7F),
                      slice(samples, from, std::min<std::size_t>(128, samples.size() - from)));
    }
    expected.setting({0x00, 0x48, 0x05, 0x7F, 0x31, 0x00, 0x00, 0x00, 0x00, 0x02, 0x19, 0x20})
        .setting({0x00, 0x48, 0x05, 0x7F, 0x31, 0x01, 0x02, 0x19, 0x20, 0x00, 0x2E, 0x70})
        .play(0)
        .play(1);
    EXPECT_EQ(readBytes(out), expected.file());
    EXPECT_EQ(table.starts, (Table{0, 36'000})) << "the writer leaves the table alone";
}

// A stream that groups digits and uses a decimal comma, as a user's locale may.
struct GermanStylePunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits. The base class returns an empty grouping, with which the separator
    // would not show up at all.
    std::string do_grouping() const override { return "\3"; }
};

TEST(SampleConversion, DiagnosticLinesIgnoreTheStreamLocale) {
    TempDir dir;
    std::ostringstream diag;
    // The locale takes over the facet and deletes it with its last copy, so the plain `new` needs
    // no delete.
    diag.imbue(std::locale(diag.getloc(), new GermanStylePunct));
    zelk::SampleConv conv(diag);
    // 36,001 frames make both effects visible: the stream's own locale would print 72.002 bytes
    // and a time of 1,500042.
    conv.sampleConversion(workingSound(std::vector<std::int16_t>(36'001, 0)), 1,
                          zelk::SoundTable{{0}, {36'001}}, dir.file("bank.mid"), false, false);
    EXPECT_EQ(diag.str(), "[Output]\nraw_byte:72002 \nframe_count:36001 \ntime:1.500042\n"
                          "sample_late:24000\nbit:2\nch:1\n\n");
}

TEST(SampleConversion, MissingTableEntryLeavesExistingFileAlone) {
    TempDir dir;
    const std::string out = dir.file("bank.mid");
    const Bytes old = {'o', 'l', 'd'};
    { std::ofstream(out, std::ios::binary).write("old", 3); }
    std::ostringstream diag;
    zelk::SampleConv conv(diag);
    // Two sounds are asked for with a table of one. The error must come before the target is
    // replaced, or the old file would be lost.
    EXPECT_THROW(conv.sampleConversion(workingSound(std::vector<std::int16_t>(48'000, 7)), 2,
                                       zelk::SoundTable{{0}, {24'000}}, out, true, true),
                 zelk::Error);
    EXPECT_EQ(readBytes(out), old);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(diag.str().rfind("[Output]\nraw_byte:96000 \nframe_count:48000 \n", 0), 0u)
        << "the diagnostic lines come first, whatever follows";
    // The old file itself is the one entry expected.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST(SampleConversion, UnwritablePathFailsWithItsName) {
    TempDir dir;
    const std::string out = dir.file("no/such/folder/bank.mid");
    std::ostringstream diag;
    zelk::SampleConv conv(diag);
    try {
        // No sounds and an empty table are valid input, so the missing folders are the only cause
        // for an error.
        conv.sampleConversion(workingSound({}), 0, {}, out, true, true);
        ADD_FAILURE() << "no error";
    } catch (const zelk::Error& e) {
        EXPECT_NE(std::string(e.what()).find(out), std::string::npos) << e.what();
    }
}

std::string runReader(const std::string& midiPath) {
    // Error output is merged into the text, so if the reader breaks down, its message shows up in
    // the failed comparison.
    const std::string command =
        std::string("/usr/bin/python3 ") + ZELK_MIDO_READER + " '" + midiPath + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "popen failed";
    }
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        text.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    // Text added for a nonzero status makes the comparison fail even if the reader had printed
    // every line before it ended badly.
    if (status != 0) {
        text += "[reader exit status " + std::to_string(status) + "]";
    }
    return text;
}

TEST(SampleConversion, IndependentReaderFindsEventsInOrder) {
    TempDir dir;
    const std::string out = dir.file("bank.mid");
    std::ostringstream diag;
    zelk::SampleConv conv(diag);
    conv.sampleConversion(workingSound(loudRamp(300)), 2, zelk::SoundTable{{0, 250}, {250, 50}},
                          out, true, true);

    // 300 samples fill two messages and 44 places of a third. Messages and settings are one tick
    // apart, up to tick 5; the play events follow 480 ticks apart, at 485 and 965. The reader's
    // len=135 is the 136 bytes of a message without its closing F7.
    EXPECT_EQ(runReader(out), "type=0 ticks_per_beat=480 tracks=1\n"
                              "0 set_tempo 1000000\n"
                              "0 sysex 00 48 05 7F 00 00\n"
                              "1 sysex 00 48 05 7F 30 00 00 len=135\n"
                              "2 sysex 00 48 05 7F 30 00 01 len=135\n"
                              "3 sysex 00 48 05 7F 30 00 02 len=135\n"
                              "4 sysex 00 48 05 7F 31 00 00 00 00 00 01 7A\n"
                              "5 sysex 00 48 05 7F 31 01 00 01 7A 00 00 32\n"
                              "485 cc channel=0 control=99 value=11\n"
                              "485 cc channel=0 control=98 value=0\n"
                              "485 cc channel=0 control=6 value=0\n"
                              "485 cc channel=0 control=38 value=0\n"
                              "965 cc channel=0 control=99 value=11\n"
                              "965 cc channel=0 control=98 value=0\n"
                              "965 cc channel=0 control=6 value=1\n"
                              "965 cc channel=0 control=38 value=0\n"
                              "965 end_of_track\n");
}

} // namespace
