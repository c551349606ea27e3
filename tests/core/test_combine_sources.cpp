// The encoder's mixed list: sounds from WAV files and sounds taken from banks. A bank sound's
// codes reach the new file exactly as read (no gain, no conversion), a list of WAV files alone
// gives what combineSound gives, and a reopened bank exported with its own options is the same
// file, byte for byte.
#include "bank/bank_reader.hpp"
#include "bank_fixture.hpp"
#include "encoder/sample_conv.hpp"
#include "error.hpp"
#include "limits.hpp"
#include "source/sound_source.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"
#include "zelklib/ulaw.hpp"

#include <gtest/gtest.h>
#include <sstream>

using zelktest::readBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the bank to name inside dir and returns its bytes. The default name is the same on each
// call, so a later export in the same folder replaces the earlier one; callers compare the
// returned bytes, not the file.
Bytes exportSources(const zelktest::TempDir& dir, const std::vector<zelk::SoundSource>& sources,
                    bool reset, bool play, bool gain, const std::string& name = "out.mid") {
    std::ostringstream quiet;
    zelk::exportBank(dir.file(name), sources, {reset, play, gain}, quiet);
    return readBytes(dir.file(name));
}

TEST(SoundSource, EveryCodeDecodesToASampleThatEncodesBackToIt) {
    for (int code = 0; code < 128; ++code) {
        // Decoding and encoding again must be lossless for all 128 codes, 0 to 127. The opposite
        // direction cannot be, since many 16-bit samples share one code.
        EXPECT_EQ(
            zelklib::ulaw::encodeSample(zelk::bank::decodeCode(static_cast<std::uint8_t>(code))),
            code);
    }
    // The number is padded to two digits when shown, so 7 gives "#07"; a WAV source shows its bare
    // path. The three codes become three working samples, one for each.
    const auto source = zelk::SoundSource::fromBank("/b/old.mid", 7, {1, 2, 3});
    EXPECT_EQ(source.shownPath(), "/b/old.mid #07");
    EXPECT_EQ(zelk::SoundSource::wav("/a/x.wav").shownPath(), "/a/x.wav");
    EXPECT_EQ(zelk::workingSoundOf(source).samples.size(), 3u);
}

TEST(CombineSources, WavFilesAloneGiveWhatCombineSoundGives) {
    zelktest::TempDir dir;
    const std::vector<std::string> paths = {dir.file("a.wav"), dir.file("b.wav")};
    zelktest::writeSineWav(paths[0], 3000, 44100, 2);
    zelktest::writeSineWav(paths[1], 777);
    std::ostringstream quiet;
    // These flags must stay equal to the ones passed to exportSources below, or the two files
    // would differ by their options.
    zelk::SampleConv(quiet).combineSound(paths, dir.file("expected.mid"), true, false, true);
    const Bytes got =
        exportSources(dir, {zelk::SoundSource::wav(paths[0]), zelk::SoundSource::wav(paths[1])},
                      true, false, true);
    EXPECT_EQ(got, readBytes(dir.file("expected.mid")));
}

TEST(CombineSources, ReopenedBankIsTheSameFileWhateverTheGainOption) {
    const struct {
        const char* name;
        bool reset;
        bool play;
        // One length in codes for each sound; 0 is an empty sound, which must still count when the
        // bank is reopened. The last case adds up to 600,000 + 599,999 + 1 = 1,200,000 codes,
        // which is 50 seconds at 24,000 a second.
        std::vector<std::size_t> lengths;
    } cases[] = {
        {"one sound, reset and play", true, true, {1000}},
        {"no reset", false, true, {128, 129, 1}},
        {"no play", true, false, {5000, 0, 300}},
        {"neither", false, false, {127}},
        {"32 sounds", true, true, std::vector<std::size_t>(32, 640)},
        {"50 seconds", true, true, {600000, 599999, 1}},
    };
    for (const auto& c : cases) {
        zelktest::TempDir dir;
        std::vector<Bytes> sounds;
        int first = 0;
        for (const std::size_t length : c.lengths) {
            // The second argument changes with each sound, so the sounds of a case are not all
            // built from the same arguments.
            sounds.push_back(zelktest::codeRun(length, first++));
        }
        const std::string bank = dir.file("bank.mid");
        zelktest::writeBank(bank, sounds, c.reset, c.play);
        const std::vector<zelk::SoundSource> reopened = zelk::soundsOfBank(bank);
        ASSERT_EQ(reopened.size(), c.lengths.size()) << c.name;
        // The list holds no WAV file, so the gain option has nothing to act on and both passes
        // must give the same bytes. The export goes to out.mid, which leaves bank.mid untouched as
        // the reference.
        for (const bool gain : {true, false}) {
            EXPECT_EQ(exportSources(dir, reopened, c.reset, c.play, gain), readBytes(bank))
                << c.name << (gain ? " with" : " without") << " gain";
        }
    }
}

TEST(CombineSources, MixedListKeepsBankCodesAndLowersOnlyTheWavFiles) {
    zelktest::TempDir dir;
    const std::string wav = dir.file("a.wav");
    zelktest::writeSineWav(wav, 2000);
    const Bytes codes = zelktest::codeRun(384, 3);
    const std::string bank = dir.file("b.mid");
    zelktest::writeBank(bank, {codes});
    const auto bankSound = zelk::soundsOfBank(bank).front();
    // The same WAV file stands on both sides of the bank sound, so the second copy shows that the
    // gain is applied again after a sound that is passed through.
    const Bytes mixed =
        exportSources(dir, {zelk::SoundSource::wav(wav), bankSound, zelk::SoundSource::wav(wav)},
                      true, true, true);
    const zelk::bank::BankContents read = zelk::bank::readBank(mixed, "mixed");
    ASSERT_EQ(read.sounds.size(), 3u);
    // Sounds lie end to end: the first WAV takes codes 0 to 1999, the bank sound 2000 to 2383, and
    // the second WAV starts at 2000 + 384 = 2384.
    EXPECT_EQ(read.sounds[1].start, 2000);
    EXPECT_EQ(read.sounds[1].length, 384);
    Bytes middle;
    for (std::int64_t k = 0; k < 384; ++k) {
        middle.push_back(read.codes[static_cast<std::size_t>(2000 + k)]);
    }
    EXPECT_EQ(middle, codes);
    // The WAV sounds around it are lowered by 5 dB as a list of WAV files alone would be.
    std::ostringstream quiet;
    zelk::SampleConv(quiet).combineSound({wav}, dir.file("wav.mid"), true, true, true);
    const auto alone = zelk::bank::readBank(readBytes(dir.file("wav.mid")), "alone");
    for (std::size_t k = 0; k < 2000; ++k) {
        // ASSERT ends the test at the first differing code instead of reporting up to 4,000 of
        // them.
        ASSERT_EQ(read.codes[k], alone.codes[k]) << k;
        ASSERT_EQ(read.codes[2384 + k], alone.codes[k]) << k;
    }
}

TEST(CombineSources, StopsAtTheSoundThatNoLongerFitsAndWritesNothing) {
    zelktest::TempDir dir;
    const std::string wav = dir.file("grown.wav");
    zelktest::writeSineWav(wav, 24000);
    // Leaves room for 100 more frames, so the bank sound fits by itself and the 24,000 frames of
    // the WAV file are what overflows.
    const auto bankSound =
        zelk::SoundSource::fromBank("/b/old.mid", 0, Bytes(zelk::FRAME_NUM_MAX - 100, 64));
    std::ostringstream diag;
    try {
        zelk::exportBank(dir.file("out.mid"), {bankSound, zelk::SoundSource::wav(wav)}, {}, diag);
        FAIL() << "exported past 50 seconds";
    } catch (const zelk::Error& e) {
        // A result of 0 from rfind means the message begins with the WAV's path: the error names
        // the sound that did not fit, not the bank sound before it.
        EXPECT_EQ(std::string(e.what()).rfind(wav, 0), 0u) << e.what();
    }
    EXPECT_EQ(diag.str(), "ERROR:Frame number is too big.\n");
    EXPECT_TRUE(readBytes(dir.file("out.mid")).empty());
}

} // namespace
