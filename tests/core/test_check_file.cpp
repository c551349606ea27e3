// The intake's file check: the extension rule, the length limit (decided from the header when
// the file is far too long), unreadable files, and the order of the admission tests.
#include "audio/sound_formats.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "limits.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using zelk::checkFile;
using zelk::CheckResult;
using zelk::CheckStatus;
using zelk::Refusal;
using zelktest::TempDir;

namespace {

// The vector is value-initialised, so all samples are zero, and with one channel the sample count
// equals the frame count. The default rate is the working one, so a file written without a rate
// needs no conversion.
void writeSilence(const std::string& path, std::int64_t frames, int rate = zelk::SAMPLE_RATE) {
    zelktest::writeWav16(path, std::vector<std::int16_t>(static_cast<std::size_t>(frames)), rate,
                         1);
}

// Low byte first, as WAV headers want it: 24000 is 0x5DC0 and comes out as C0 5D. Bits above the
// lower 16 are dropped, so a wider value has to go through le32.
std::string le16(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
// Low half first, then the high half: 0xFFFFFEC0 becomes C0 FE FF FF.
std::string le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// The temporary stream is closed at the end of the statement, so the file is complete on disk
// before the caller resizes or checks it. Text is written by its length, so zero bytes inside a
// header survive, and an empty text still creates an empty file.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// The rule looks at the last path component: dots in a directory name do not matter, and something
// other than dots has to stand before the extension. So "x..wav" and ".x.wav" pass, while ".wav"
// and "..wav" do not. Mixed case such as "x.Wav" is refused.
TEST(HasWavExtension, OnlyLowerOrUpperWavAfterANameCounts) {
    struct Case {
        const char* path;
        bool expected;
    };
    const Case cases[] = {
        {"x.wav", true},      {"x.WAV", true},    {"x.tar.wav", true}, {"/a/b/x.wav", true},
        {"a.b/x.wav", true},  {"x..wav", true},   {".x.wav", true},    {"x.Wav", false},
        {"x.wAV", false},     {"x.wave", false},  {".wav", false},     {"..wav", false},
        {"/a/b/.wav", false}, {"x", false},       {"x.wav ", false},   {"x.wav/", false},
        {"x.wav.txt", false}, {"x.wav/y", false}, {"", false},         {"wav", false},
    };
    for (const Case& c : cases) {
        // The quotes in the failure text make a trailing space or an empty path visible.
        EXPECT_EQ(zelk::hasWavExtension(c.path), c.expected) << '"' << c.path << '"';
    }
}

// The other formats accept mixed case ("x.Flac"), but "x.Wav" still has to be refused, so the case
// rule differs between WAV and the rest. A change that folds case for all formats alike would fail
// here.
TEST(SoundExtension, OtherFormatsInAnyLetterCaseWavOnlyAsBefore) {
    struct Case {
        const char* path;
        const char* format; ///< nullptr: not a sound file's name
    };
    const Case cases[] = {
        {"x.flac", "FLAC"},  {"x.FLAC", "FLAC"},         {"x.Flac", "FLAC"},
        {"x.aif", "AIFF"},   {"x.AIFF", "AIFF"},         {"x.caf", "CAF"},
        {"x.W64", "W64"},    {"x.ogg", "Ogg Vorbis"},    {"x.oga", "Ogg Vorbis"},
        {"x.Opus", "Opus"},  {"a/b.c/x.tar.mp3", "MP3"}, {"x.wav", "WAV"},
        {"x.WAV", "WAV"},    {"x.Wav", nullptr},         {".flac", nullptr},
        {"..mp3", nullptr},  {"x.flac ", nullptr},       {"x.mp4", nullptr},
        {"x.aifc", nullptr}, {"x.mp3/y", nullptr},       {"x.mid", nullptr},
    };
    for (const Case& c : cases) {
        const zelk::SoundFormat* format = zelk::soundFormatOfName(c.path);
        // Both sides turn a null pointer into "(none)", so a missing format is compared as text
        // and never dereferenced. The std::string on the left makes this a comparison of contents,
        // not of addresses.
        EXPECT_EQ(format != nullptr ? std::string(format->name) : "(none)",
                  c.format != nullptr ? c.format : "(none)")
            << '"' << c.path << '"';
        // The yes-or-no form must agree with the lookup on each name, or a path could be accepted
        // without having a format.
        EXPECT_EQ(zelk::hasSoundExtension(c.path), c.format != nullptr) << c.path;
    }
}

TEST(SoundExtension, ContentMustBeTheFormatTheNameAnnounces) {
    // These references are bound to the entries that the lookup returned, which is what allows the
    // comparison by address further down.
    const zelk::SoundFormat& ogg = *zelk::soundFormatOfName("x.ogg");
    const zelk::SoundFormat& opus = *zelk::soundFormatOfName("x.opus");
    const zelk::SoundFormat& aiff = *zelk::soundFormatOfName("x.aiff");
    EXPECT_TRUE(zelk::holdsFormat(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    EXPECT_TRUE(zelk::holdsFormat(ogg, SF_FORMAT_OGG | SF_FORMAT_OPUS)); // still an Ogg file
    EXPECT_TRUE(zelk::holdsFormat(opus, SF_FORMAT_OGG | SF_FORMAT_OPUS));
    // The two names on the Ogg container are not symmetric: ".ogg" accepts Vorbis and Opus data,
    // while ".opus" insists on the Opus subtype.
    EXPECT_FALSE(zelk::holdsFormat(opus, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    EXPECT_TRUE(zelk::holdsFormat(aiff, SF_FORMAT_AIFF | SF_FORMAT_PCM_24));
    EXPECT_FALSE(zelk::holdsFormat(aiff, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    EXPECT_FALSE(zelk::holdsFormat(zelk::wavFormat(), SF_FORMAT_W64 | SF_FORMAT_PCM_16));
    // Ogg with Opus data satisfies both entries, so the lookup by content has to prefer the more
    // specific one. Comparing addresses also shows that it returns the same entry as the lookup by
    // name, not a copy.
    EXPECT_EQ(zelk::soundFormatOfContent(SF_FORMAT_OGG | SF_FORMAT_OPUS), &opus);
    EXPECT_EQ(zelk::soundFormatOfContent(SF_FORMAT_AU | SF_FORMAT_PCM_16), nullptr);
}

TEST(CheckFile, ExtensionDecidesBeforeTheFileIsOpened) {
    TempDir dir;
    struct Case {
        const char* name;
        bool goesOnToLoad;
    };
    const Case cases[] = {
        {"x.wav", true},  {"x.WAV", true},   {"x.tar.wav", true},
        {"x.Wav", false}, {"x.wave", false}, {".wav", false},
        {"..wav", false}, {"noext", false},  {"x.wav ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every one is a valid WAV file: only its name can refuse it.
        const std::string path = dir.file(c.name);
        // 2400 frames at the working rate pass through unconverted, so the same number is expected
        // back in the result.
        writeSilence(path, 2400);
        std::ostringstream diag;
        const CheckResult result = checkFile(path, diag);
        if (c.goesOnToLoad) {
            EXPECT_EQ(result.status, CheckStatus::Ok);
            EXPECT_EQ(result.frames, 2400);
            EXPECT_TRUE(result.message.empty());
        } else {
            EXPECT_EQ(result.status, CheckStatus::BadExtension);
            EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
        }
        // A refused name is reported in the message alone. The diagnostic stream stays empty,
        // unlike for files that are too long or unreadable.
        EXPECT_EQ(diag.str(), "");
    }
}

TEST(CheckFile, RefusedNamesAreNotOpened) {
    // Opening these would fail with a decoder's text on the diagnostic stream.
    TempDir dir;
    // Both calls share this stream, so the one check at the end covers them together.
    std::ostringstream diag;
    // The file does not exist, so opening it would give Unreadable instead. The next path is a
    // directory with a trailing slash, whose last component is empty.
    EXPECT_EQ(checkFile(dir.file("missing.wave"), diag).status, CheckStatus::BadExtension);
    EXPECT_EQ(checkFile(dir.path() + "/", diag).status, CheckStatus::BadExtension);
    EXPECT_EQ(diag.str(), "");
}

// The limit applies to the length at the working rate, not to the frames stored in the file:
// 2,205,000 frames at 44100 Hz are far above the limit as stored, yet pass. A fraction of a frame
// counts as a whole one, so one more source frame is already too long.
TEST(CheckFile, LengthLimitCountsFramesAfterConversion) {
    TempDir dir;
    struct Case {
        const char* name;
        std::int64_t frames;
        int rate;
        bool ok;
    };
    const Case cases[] = {
        {"at_limit.wav", zelk::FRAME_NUM_MAX, 24000, true},
        {"over_limit.wav", zelk::FRAME_NUM_MAX + 1, 24000, false},
        {"at_limit_44k.wav", 2'205'000, 44100, true},    // 1,200,000 exactly
        {"over_limit_44k.wav", 2'205'001, 44100, false}, // 1,200,000.544 -> 1,200,001
        {"empty.wav", 0, 44100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeSilence(path, c.frames, c.rate);
        std::ostringstream diag;
        const CheckResult result = checkFile(path, diag);
        if (c.ok) {
            EXPECT_EQ(result.status, CheckStatus::Ok);
            // The accepted rows divide without a remainder, so integer division gives the exact
            // length. The product, 2,205,000 * 24,000 = 52,920,000,000, needs the 64-bit frame
            // count. The file with no frames passes with a length of 0.
            EXPECT_EQ(result.frames, c.frames * zelk::SAMPLE_RATE / c.rate);
            EXPECT_EQ(diag.str(), "");
        } else {
            EXPECT_EQ(result.status, CheckStatus::TooLong);
            EXPECT_EQ(diag.str(), "ERROR:Frame number is too big.\n");
            EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
        }
    }
}

TEST(CheckFile, FarTooLongFileIsRefusedFromItsHeaderWithoutDecoding) {
    TempDir dir;
    // A WAV header claiming 4 GB of 24 kHz mono 16-bit, on a sparse file. Decoding it would take
    // seconds and end in a different refusal; the header alone says it is too long.
    const std::string path = dir.file("huge.wav");
    // This is 320 bytes short of 2^32, so adding the 36 for the RIFF size still fits in 32 bits.
    // At two bytes a frame it claims 2,147,483,488 frames.
    const std::uint32_t dataBytes = 0xFFFFFEC0u;
    writeText(path, std::string("RIFF") + le32(36 + dataBytes) + "WAVEfmt " + le32(16) + le16(1) +
                        le16(1) + le32(24000) + le32(48000) + le16(2) + le16(16) + "data" +
                        le32(dataBytes));
    // Extends the file to the claimed size without writing the samples. The 44 is the header just
    // written. If this fails, the file no longer matches its header and the rest would test
    // another case, hence the assertion that stops the test.
    ASSERT_EQ(truncate(path.c_str(), 44 + std::int64_t{dataBytes}), 0);
    std::ostringstream diag;
    const CheckResult result = checkFile(path, diag);
    EXPECT_EQ(result.status, CheckStatus::TooLong);
    EXPECT_EQ(diag.str(), "ERROR:Frame number is too big.\n");
}

TEST(CheckFile, UnreadableFileWritesTheDecodersTextAsADiagnosticLine) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* contents; ///< nullptr: no file at all
    };
    // Here "empty.wav" has no bytes at all, so there is no header to read. That differs from a
    // valid WAV file with zero frames, which the length test accepts.
    const Case cases[] = {
        {"garbage.wav", "this is not audio, only text long enough to be looked at"},
        {"empty.wav", ""},
        {"missing.wav", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        if (c.contents != nullptr) {
            writeText(path, c.contents);
        }
        std::ostringstream diag;
        const CheckResult result = checkFile(path, diag);
        EXPECT_EQ(result.status, CheckStatus::Unreadable);
        // Searching backwards from position 0 can match at the start only, so this tests that the
        // message begins with the path.
        EXPECT_EQ(result.message.rfind(path + ": ", 0), 0u) << result.message;
        EXPECT_EQ(diag.str(), result.message + "\n");
    }
}

TEST(CheckFile, ForeignContainerNamedWavIsUnreadable) {
    TempDir dir;
    const std::string path = dir.file("really_aiff.wav");
    // The format argument decides the container, so this writes real AIFF data under a name ending
    // in ".wav". The name passes the extension rule and the refusal has to come from the content.
    zelktest::writeWav(path, zelktest::sine(1000, 44100, 1), 44100, 1,
                       SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
    std::ostringstream diag;
    const CheckResult result = checkFile(path, diag);
    EXPECT_EQ(result.status, CheckStatus::Unreadable);
    EXPECT_NE(diag.str().find("AIFF"), std::string::npos) << diag.str();
}

TEST(CheckFile, AMismatchNamesBothFormatsForAFrontEndToWord) {
    TempDir dir;
    // A path that itself reads like a refusal must not confuse the reading of the text.
    const std::string path = dir.file("not a WAV file (it holds MP3 data).aiff");
    zelktest::writeWav(path, zelktest::sine(1000, 44100, 1), 44100, 1,
                       SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::ostringstream diag;
    const CheckResult result = checkFile(path, diag);
    EXPECT_EQ(result.kind, zelk::ErrorKind::NotItsFormat);
    const auto mismatch = zelk::formatMismatchIn(result.message);
    // Stops the test here when nothing was recognised, because the next lines dereference the
    // optional.
    ASSERT_TRUE(mismatch.has_value()) << result.message;
    EXPECT_EQ(mismatch->expected, "AIFF");
    EXPECT_EQ(mismatch->held, "WAV");
    // The mismatch wording now occurs in the path alone, followed by an unrelated reason, so a
    // parser that searches the whole text would wrongly report WAV and MP3.
    EXPECT_FALSE(zelk::formatMismatchIn(path + ": the file ends early").has_value());
}

TEST(AdmissionOf, ChecksTheFileThenTheCountThenTheTotal) {
    CheckResult ok;
    ok.status = CheckStatus::Ok;
    ok.frames = 24000;
    CheckResult bad;
    bad.status = CheckStatus::Unreadable;
    CheckResult tooLong;
    tooLong.status = CheckStatus::TooLong;
    CheckResult empty;
    empty.status = CheckStatus::Ok;
    empty.frames = 0;

    const std::int64_t max = zelk::FRAME_NUM_MAX;
    struct Case {
        const CheckResult* result;
        int files;
        std::int64_t total;
        Refusal expected;
    };
    // The numbers are what the bank already holds before this file: 31 files leave room for one
    // more, 32 leave none. An empty sound still uses up a place but adds no frames, so it passes
    // at a full total. A file that is too long by itself gives Err, and ErrBig is kept for a sum
    // over the limit.
    const Case cases[] = {
        {&ok, 0, 0, Refusal::None},
        {&ok, 31, max - 24000, Refusal::None},   // exactly the limit passes
        {&ok, 31, max - 23999, Refusal::ErrBig}, // one frame over
        {&ok, 32, 0, Refusal::ErrMany},
        {&ok, 32, max, Refusal::ErrMany}, // the count is tested before the total
        {&empty, 31, max, Refusal::None},
        {&empty, 32, 0, Refusal::ErrMany},
        {&bad, 0, 0, Refusal::Err},
        {&bad, 32, max, Refusal::Err}, // the check comes first
        {&tooLong, 0, 0, Refusal::Err},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        EXPECT_EQ(zelk::admissionOf(*c.result, c.files, c.total), c.expected) << "case " << k;
    }
}

// The window's offerBank and the command line's build both decide a bank by these two.
TEST(BankIntake, NameAndRoomRules) {
    // Dots alone before the extension are enough here: "..mid" passes, although "..wav" is refused
    // by the rule for sounds. Sharing one rule between the two would change one of these results.
    const struct {
        const char* path;
        bool expected;
    } names[] = {{"x.mid", true},   {"x.MID", true},    {"/a/b.c/x.mid", true}, {"..mid", true},
                 {".mid", false},   {"/a/.MID", false}, {"x.Mid", false},       {"x.midi", false},
                 {"x.mid/", false}, {"x.mid/y", false}, {"x.wav", false},       {"", false}};
    for (const auto& c : names) {
        EXPECT_EQ(zelk::hasBankExtension(c.path), c.expected) << '"' << c.path << '"';
    }

    const std::int64_t max = zelk::FRAME_NUM_MAX;
    // The first two numbers are what the bank brings, the next two what is already there. For
    // example 3 + 29 = 32 sounds and (max - 100) + 100 = max frames just fit, and one frame more
    // gives ErrBig. With both limits broken, as in 33 sounds of max + 1 frames, the count is
    // reported. A bank with no sounds fits even when both are full.
    const struct {
        std::int64_t count, frames;
        int files;
        std::int64_t total;
        Refusal expected;
    } rooms[] = {
        {32, max, 0, 0, Refusal::None},         {1, 0, 31, 0, Refusal::None},
        {2, 0, 31, 0, Refusal::ErrMany},        {1, 1, 0, max, Refusal::ErrBig},
        {0, 0, 32, max, Refusal::None},         {33, max + 1, 0, 0, Refusal::ErrMany},
        {3, max - 100, 29, 100, Refusal::None}, {3, max - 99, 29, 100, Refusal::ErrBig},
    };
    for (std::size_t k = 0; k < std::size(rooms); ++k) {
        const auto& c = rooms[k];
        EXPECT_EQ(zelk::roomFor(c.count, c.frames, c.files, c.total), c.expected) << "case " << k;
    }
}
