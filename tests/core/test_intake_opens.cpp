// The intake reads a dropped file in one pass: one opening per file, whether the file is taken,
// refused by its header or refused for its content, and whether its sound is decoded there or
// kept by the window's cache of decoded sounds.
#include "audio/sound_loader.hpp"
#include "error.hpp"
#include "file_opens.hpp"
#include "intake/check_file.hpp"
#include "intake/intake_loader.hpp"
#include "intake/offer.hpp"
#include "intake/slot_table.hpp"
#include "pipeline/sound_pipeline.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zelk::CheckStatus;
using zelk::ErrorKind;
using zelktest::FileOpens;

struct Input {
    const char* name;
    std::function<void(const std::string& path)> write;
    CheckStatus status;
    ErrorKind kind;
};

const std::vector<Input>& inputs() {
    static const std::vector<Input> all = {
        {"converted.wav", [](const std::string& p) { zelktest::writeSineWav(p, 22050, 44100, 2); },
         CheckStatus::Ok, ErrorKind::Other},
        {"working_format.wav", [](const std::string& p) { zelktest::writeSineWav(p, 2400); },
         CheckStatus::Ok, ErrorKind::Other},
        {"lossless.flac",
         [](const std::string& p) {
             zelktest::writeWav(p, zelktest::sine(4800, 48000, 1), 48000, 1,
                                SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
         },
         CheckStatus::Ok, ErrorKind::Other},
        // 51 s at the lowest rate taken: over the limit by its header, in a small file.
        {"long.wav", [](const std::string& p) { zelktest::writeSineWav(p, 51000, 1000); },
         CheckStatus::TooLong, ErrorKind::TooLong},
        {"wav_inside.flac", [](const std::string& p) { zelktest::writeSineWav(p, 2400); },
         CheckStatus::Unreadable, ErrorKind::NotItsFormat},
    };
    return all;
}

/// One way into the intake, as the command line, a drop, and the window's worker take it.
struct Route {
    const char* name;
    std::function<zelk::CheckResult(const std::string& path, std::ostream& diag)> check;
};

std::vector<Route> routes(const std::shared_ptr<zelk::SoundPipeline>& pipeline) {
    return {
        {"check", [](const std::string& p,
                     std::ostream& diag) { return zelk::checkFile(p, diag, nullptr); }},
        {"check keeping the sound",
         [](const std::string& p, std::ostream& diag) {
             zelk::Sound decoded;
             return zelk::checkFile(p, diag, &decoded);
         }},
        {"check through the cache",
         [pipeline](const std::string& p, std::ostream& diag) {
             return zelk::checkFile(p, diag, nullptr, zelk::checkedFileLoaderThrough(pipeline));
         }},
    };
}

TEST(IntakeOpens, EachFileOnceWhateverBecomesOfIt) {
    zelktest::TempDir dir;
    const auto pipeline = std::make_shared<zelk::SoundPipeline>();
    for (const Route& route : routes(pipeline)) {
        for (const Input& input : inputs()) {
            SCOPED_TRACE(std::string(route.name) + ", " + input.name);
            const std::string path = dir.file(std::string(route.name) + "_" + input.name);
            input.write(path);
            FileOpens opens(path);
            std::ostringstream diag;
            const zelk::CheckResult result = route.check(path, diag);
            EXPECT_EQ(result.status, input.status) << result.message;
            EXPECT_EQ(result.kind, input.kind) << result.message;
            EXPECT_EQ(opens.sinceLastAsked(), 1);
            EXPECT_FALSE(zelktest::isOpenInThisProcess(path));
        }
    }
}

TEST(IntakeOpens, TheCacheKeepsWhatTheIntakeDecodedForEveryoneAfter) {
    zelktest::TempDir dir;
    const std::string path = dir.file("a.wav");
    zelktest::writeSineWav(path, 22050, 44100, 2);
    const zelk::Sound direct = zelk::loadWorkingSound(path);
    const auto pipeline = std::make_shared<zelk::SoundPipeline>();
    const zelk::IntakeLoader throughCache = zelk::checkedFileLoaderThrough(pipeline);
    zelk::SlotTable table;
    std::ostringstream diag;
    FileOpens opens(path);

    ASSERT_EQ(zelk::offerPath(table, path, diag, throughCache).refusal, zelk::Refusal::None);
    EXPECT_EQ(opens.sinceLastAsked(), 1);
    // The list, the preview and the export read the sound the intake decoded, as it decodes.
    EXPECT_EQ(pipeline->workingSound(zelk::SoundSource::wav(path))->samples, direct.samples);
    EXPECT_EQ(opens.sinceLastAsked(), 0);
    // Offered again, the header is read again; the samples are not.
    ASSERT_EQ(zelk::offerPath(table, path, diag, throughCache).refusal, zelk::Refusal::None);
    EXPECT_EQ(opens.sinceLastAsked(), 1);
    EXPECT_EQ(table.file_total_number(), 2);
}

TEST(IntakeOpens, AStandInThatReadsByPathFindsTheIntakesFileClosed) {
    zelktest::TempDir dir;
    const std::string path = dir.file("a.wav");
    zelktest::writeSineWav(path, 2400);
    bool openWhenAsked = true;
    const zelk::SoundLoader standIn = [&](const std::string& p) {
        openWhenAsked = zelktest::isOpenInThisProcess(p);
        return zelk::loadWorkingSound(p);
    };
    FileOpens opens(path);
    std::ostringstream diag;
    EXPECT_TRUE(zelk::checkFile(path, diag, nullptr, standIn).ok());
    EXPECT_FALSE(openWhenAsked);
    EXPECT_EQ(opens.sinceLastAsked(), 2); // the intake's opening, then the stand-in's own
}

} // namespace
