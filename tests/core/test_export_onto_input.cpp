// An export pointed at one of its own WAV files: the export replaces its output in one step, so
// without a check the sound would silently become the bank. The file is refused by identity,
// however its path is spelled, before any sound is decoded; a bank whose sounds are in the list
// may still be replaced by the new bank.
#include "bank_fixture.hpp"
#include "encoder/sample_conv.hpp"
#include "error.hpp"
#include "source/sound_source.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zelktest::readBytes;
using zelktest::TempDir;
namespace fs = std::filesystem;

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(entry.path().string());
    }
    return names;
}

/// A folder holding "in.wav", a bank "old.mid" of two sounds and an empty folder "sub".
struct Inputs {
    TempDir dir;
    std::string wav = dir.file("in.wav");
    std::string bank = dir.file("old.mid");
    Inputs() {
        zelktest::writeSineWav(wav, 2400, 44100, 2);
        zelktest::writeBank(bank, {zelktest::codeRun(300), zelktest::codeRun(129, 5)});
        fs::create_directory(dir.file("sub"));
    }
    /// The WAV file alone, or after the bank's sounds (the encoder's mixed road).
    std::vector<zelk::SoundSource> sources(bool withBank) const {
        std::vector<zelk::SoundSource> list;
        if (withBank) {
            list = zelk::soundsOfBank(bank);
        }
        list.push_back(zelk::SoundSource::wav(wav));
        return list;
    }
};

TEST(ExportOntoInput, AnOutputThatIsOneOfTheWavFilesIsRefusedAndNothingChanges) {
    const struct {
        const char* name;
        std::string (*output)(const Inputs&); // made in the folder, pointing at in.wav
    } cases[] = {
        {"the same path", [](const Inputs& in) { return in.wav; }},
        {"a symbolic link to it",
         [](const Inputs& in) {
             fs::create_symlink("in.wav", in.dir.file("link.wav"));
             return in.dir.file("link.wav");
         }},
        {"another spelling", [](const Inputs& in) { return in.dir.file("sub/../in.wav"); }},
        {"a hard link to it",
         [](const Inputs& in) {
             fs::create_hard_link(in.wav, in.dir.file("hard.mid"));
             return in.dir.file("hard.mid");
         }},
    };
    for (const auto& c : cases) {
        for (const bool withBank : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withBank ? ", after a bank's sounds" : ""));
            const Inputs in;
            const std::string output = c.output(in);
            const auto wavBefore = readBytes(in.wav);
            const auto bankBefore = readBytes(in.bank);
            const auto filesBefore = filesIn(in.dir.path());
            int decoded = 0;
            std::ostringstream diag;
            const zelk::SoundLoader countDecoding = [&decoded](const std::string&) {
                ++decoded;
                return zelk::Sound{};
            };

            try {
                zelk::exportBank(output, in.sources(withBank), {}, diag, countDecoding);
                ADD_FAILURE() << "the export went ahead";
            } catch (const zelk::Error& e) {
                EXPECT_EQ(e.kind(), zelk::ErrorKind::OutputIsInput);
                EXPECT_EQ(std::string(e.what()), output +
                                                     ": the output file is also an input file (" +
                                                     in.wav + "); nothing was written");
            }
            EXPECT_EQ(decoded, 0);
            EXPECT_EQ(readBytes(in.wav), wavBefore);
            EXPECT_EQ(readBytes(in.bank), bankBefore);
            EXPECT_EQ(filesIn(in.dir.path()), filesBefore); // no temporary file left
        }
    }
}

TEST(ExportOntoInput, WavFilesAloneAreRefusedThroughCombineSoundToo) {
    const Inputs in;
    const auto before = readBytes(in.wav);
    std::ostringstream diag;
    try {
        zelk::SampleConv(diag).combineSound({in.wav}, in.dir.file("./in.wav"), true, true, true);
        ADD_FAILURE() << "the export went ahead";
    } catch (const zelk::Error& e) {
        EXPECT_EQ(e.kind(), zelk::ErrorKind::OutputIsInput);
    }
    EXPECT_EQ(readBytes(in.wav), before);
}

TEST(ExportOntoInput, ABankInTheListOrAMissingFileMayBeTheOutput) {
    const Inputs in;
    std::ostringstream diag;
    const auto sources = in.sources(true);
    zelk::exportBank(in.dir.file("expected.mid"), sources, {}, diag);

    zelk::exportBank(in.bank, sources, {}, diag);
    EXPECT_EQ(readBytes(in.bank), readBytes(in.dir.file("expected.mid")));

    const std::string fresh = in.dir.file("sub/new.mid");
    zelk::exportBank(fresh, sources, {}, diag);
    EXPECT_EQ(readBytes(fresh), readBytes(in.dir.file("expected.mid")));
}

} // namespace
