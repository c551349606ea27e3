// The kind of every refusal the intake makes, which a front-end words in its own language: one
// representative file for each reason, through the file check and through a drop.
#include "bank_fixture.hpp"
#include "broken_wavs.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "intake/offer.hpp"
#include "intake/slot_table.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using zelk::ErrorKind;
using zelktest::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Makes one unusable file per row and sends the same path first through checkFile, then through
// offerPath with an empty slot table. The helpers supply the bytes and turn an ErrorKind into
// text, so a mismatch is printed by name. Each row states both kinds, since the two entry points
// can give different reasons for one file. A refused drop must also leave the table empty.
Bytes brokenWav(const std::string& kind) {
    for (const zelktest::BrokenWav& broken : zelktest::brokenWavs()) {
        if (kind == broken.kind) {
            return broken.bytes;
        }
    }
    // A kind missing from the fixture list stops the test here; returning empty bytes instead
    // would let a row be refused for the wrong reason.
    throw std::logic_error("no broken WAV of kind " + kind);
}

// The same bytes serve four rows, and the name's ending decides the answer: NotWav for words.wav,
// NotSoundFile for notes.txt, NotItsFormat for words.mp3, and for words.mid NotSoundFile from the
// check but NotBank from a drop.
Bytes textBytes() {
    const std::string text = "Words, not a sound. Words, not a sound.";
    return {text.begin(), text.end()};
}

// The switch has no default, so compilers that warn about unhandled enumerators point out a new
// kind. Give it a case here: two kinds without one would both read "?" and compare as equal.
const char* kindName(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::Other:
        return "Other";
    case ErrorKind::NotFound:
        return "NotFound";
    case ErrorKind::NoPermission:
        return "NoPermission";
    case ErrorKind::NotRegularFile:
        return "NotRegularFile";
    case ErrorKind::NotWav:
        return "NotWav";
    case ErrorKind::NotSoundFile:
        return "NotSoundFile";
    case ErrorKind::NotItsFormat:
        return "NotItsFormat";
    case ErrorKind::FormatUnavailable:
        return "FormatUnavailable";
    case ErrorKind::Unsupported:
        return "Unsupported";
    case ErrorKind::Damaged:
        return "Damaged";
    case ErrorKind::TooLong:
        return "TooLong";
    case ErrorKind::NotBank:
        return "NotBank";
    case ErrorKind::OutputIsInput:
        return "OutputIsInput";
    case ErrorKind::CannotWrite:
        return "CannotWrite";
    case ErrorKind::NotProject:
        return "NotProject";
    case ErrorKind::ProjectTooNew:
        return "ProjectTooNew";
    case ErrorKind::BankSoundChanged:
        return "BankSoundChanged";
    case ErrorKind::TrimPastEnd:
        return "TrimPastEnd";
    }
    return "?";
}

TEST(RefusalKinds, EveryReasonHasItsKindInTheCheckAndInADrop) {
    // The two kinds differ in four rows: missing.mid, folder, cut.mid and words.mid. There
    // checkFile answers NotSoundFile, even where no file exists, while the drop names the missing
    // file, the folder or the bad bank.
    const struct {
        const char* file;
        // A plain function pointer, so the lambdas cannot capture and get the path as their
        // argument. An ASSERT inside one leaves only that lambda; the checks below still run.
        void (*make)(const std::string& path);
        ErrorKind checked; ///< CheckResult::kind of checkFile
        ErrorKind offered; ///< Offered::kind of offerPath
    } cases[] = {
        {"missing.wav", [](const std::string&) {}, ErrorKind::NotFound, ErrorKind::NotFound},
        {"missing.mid", [](const std::string&) {}, ErrorKind::NotSoundFile, ErrorKind::NotFound},
        {"folder.wav", [](const std::string& p) { std::filesystem::create_directory(p); },
         ErrorKind::NotRegularFile, ErrorKind::NotRegularFile},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         ErrorKind::NotSoundFile, ErrorKind::NotRegularFile},
        {"pipe.wav", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         ErrorKind::NotRegularFile, ErrorKind::NotRegularFile},
        {"words.wav", [](const std::string& p) { zelktest::writeBytes(p, textBytes()); },
         ErrorKind::NotWav, ErrorKind::NotWav},
        {"aiff.wav",
         [](const std::string& p) {
             // A readable AIFF sound under a .wav name: the contents are sound data, so the
             // refusal comes from the mismatch with the name.
             zelktest::writeWav(p, zelktest::sine(100, 24000, 1), 24000, 1,
                                SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
         },
         ErrorKind::NotWav, ErrorKind::NotWav},
        {"notes.txt", [](const std::string& p) { zelktest::writeBytes(p, textBytes()); },
         ErrorKind::NotSoundFile, ErrorKind::NotSoundFile},
        {"flac.aiff",
         [](const std::string& p) {
             zelktest::writeWav(p, zelktest::sine(100, 24000, 1), 24000, 1,
                                SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
         },
         ErrorKind::NotItsFormat, ErrorKind::NotItsFormat},
        {"words.mp3", [](const std::string& p) { zelktest::writeBytes(p, textBytes()); },
         ErrorKind::NotItsFormat, ErrorKind::NotItsFormat},
        {"64bit.wav",
         [](const std::string& p) { zelktest::writeBytes(p, brokenWav("64_bit_integers")); },
         ErrorKind::Unsupported, ErrorKind::Unsupported},
        {"500hz.wav",
         [](const std::string& p) {
             Bytes bytes = zelktest::handMadeWavHeader(1, 500, 16, 100);
             // Adds the 100 data bytes the header declares, as zeros, so the file is not cut short
             // and the rate of 500 remains the reason.
             bytes.resize(bytes.size() + 100);
             zelktest::writeBytes(p, bytes);
         },
         ErrorKind::Unsupported, ErrorKind::Unsupported},
        {"nodata.wav",
         [](const std::string& p) { zelktest::writeBytes(p, brokenWav("no_data_chunk")); },
         ErrorKind::Damaged, ErrorKind::Damaged},
        {"long.wav",
         [](const std::string& p) {
             // 51 seconds on a sparse file: the check refuses it from the header alone.
             constexpr std::uint32_t kDataBytes = 24000 * 2 * 51;
             zelktest::writeBytes(p, zelktest::handMadeWavHeader(1, 24000, 16, kDataBytes));
             // Extends the file to 44 + 2,448,000 bytes, the size its header declares. Left at the
             // header alone, it could be refused as damaged instead of too long.
             ASSERT_EQ(::truncate(p.c_str(), 44 + kDataBytes), 0);
         },
         ErrorKind::TooLong, ErrorKind::TooLong},
        {"cut.mid",
         [](const std::string& p) {
             Bytes bytes = zelktest::bankBytes({zelktest::codeRun(1000)});
             bytes.resize(bytes.size() / 2);
             zelktest::writeBytes(p, bytes);
         },
         ErrorKind::NotSoundFile, ErrorKind::NotBank},
        {"words.mid", [](const std::string& p) { zelktest::writeBytes(p, textBytes()); },
         ErrorKind::NotSoundFile, ErrorKind::NotBank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new folder for each row, removed at the end of the pass, so no row sees a file left by
        // another.
        const TempDir dir;
        const std::string path = dir.file(c.file);
        c.make(path);
        std::ostringstream diag;

        const zelk::CheckResult checked = zelk::checkFile(path, diag);
        EXPECT_FALSE(checked.ok());
        EXPECT_STREQ(kindName(checked.kind), kindName(c.checked)) << checked.message;

        zelk::SlotTable table;
        const zelk::Offered offered = zelk::offerPath(table, path, diag);
        EXPECT_EQ(offered.refusal, zelk::Refusal::Err);
        EXPECT_STREQ(kindName(offered.kind), kindName(c.offered)) << offered.reason;
        EXPECT_EQ(table.file_total_number(), 0);
    }
}

} // namespace
