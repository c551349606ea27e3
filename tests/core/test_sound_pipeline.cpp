// The sound pipeline: everything that wants a slot's sound (the intake, the list's figures,
// the preview, the export) reads it through one cache, so an unchanged file is decoded once,
// and a file rewritten under the same name is read again.
#include "audio/sound_loader.hpp"
#include "bank_fixture.hpp"
#include "encoder/bank_build.hpp"
#include "error.hpp"
#include "intake/offer.hpp"
#include "intake/slot_table.hpp"
#include "pipeline/sound_pipeline.hpp"
#include "shaping/apply_edits.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using zelk::SoundSource;

/// A pipeline whose decoder counts, per file, how often it really decoded.
struct CountingPipeline {
    std::map<std::string, int> decodes;
    std::shared_ptr<zelk::SoundPipeline> pipeline =
        std::make_shared<zelk::SoundPipeline>([this](const std::string& path) {
            ++decodes[path];
            return zelk::loadWorkingSound(path);
        });
};

/// Moves the file's time of last change by `seconds`, as a copy or a save with the same size
/// in a later second would.
void touchLater(const std::string& path, int seconds) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + seconds, info.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(SoundPipeline, IntakeListPreviewAndExportDecodeEachUnchangedFileOnce) {
    zelktest::TempDir dir;
    const std::string a = dir.file("a.wav");
    const std::string b = dir.file("b.wav");
    zelktest::writeSineWav(a, 44100, 44100, 2);
    zelktest::writeSineWav(b, 9000, 48000, 1);
    const std::string bank = dir.file("old.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(300)});

    CountingPipeline counted;
    const zelk::SoundLoader load = zelk::loaderThrough(counted.pipeline);
    zelk::SlotTable table;
    std::ostringstream diag;
    for (const std::string& path : {a, b, bank}) {
        ASSERT_EQ(zelk::offerPath(table, path, diag, load).refusal, zelk::Refusal::None) << path;
    }
    const std::vector<SoundSource> sources = table.sources();
    for (const SoundSource& source : sources) {
        for (const bool gain : {true, false}) {
            counted.pipeline->preview(source, gain);
        }
    }
    const zelk::BankOptions options;
    const zelk::BankBuild viaPipeline = zelk::buildBank(sources, options, diag, load);
    zelk::buildBank(sources, options, diag, load); // the send's bank, after the export's

    EXPECT_EQ(counted.decodes, (std::map<std::string, int>{{a, 1}, {b, 1}}));
    // The cache changes nothing in the file.
    EXPECT_EQ(viaPipeline.bytes, zelk::buildBank(sources, options, diag).bytes);
}

TEST(SoundPipeline, AFileChangedOnDiskIsReadAgain) {
    const struct {
        const char* name;
        void (*rewrite)(const std::string& path);
        std::int64_t frames; // of the working sound afterwards
    } cases[] = {
        {"rewritten longer", [](const std::string& p) { zelktest::writeSineWav(p, 4800); }, 4800},
        {"same size, later time",
         [](const std::string& p) {
             zelktest::writeWav16(p, std::vector<std::int16_t>(2400, 1000), 24000, 1);
             touchLater(p, 2);
         },
         2400},
        {"another file moved into its place",
         [](const std::string& p) {
             const std::string other = p + ".new.wav";
             zelktest::writeSineWav(other, 1200);
             std::filesystem::rename(other, p);
         },
         1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zelktest::TempDir dir;
        const std::string path = dir.file("a.wav");
        zelktest::writeSineWav(path, 2400);
        CountingPipeline counted;
        const SoundSource source = SoundSource::wav(path);
        const auto before = counted.pipeline->preview(source, true);
        ASSERT_EQ(before->unscaled.size(), 2400u);

        c.rewrite(path);
        const auto after = counted.pipeline->preview(source, true);
        EXPECT_EQ(counted.decodes[path], 2);
        EXPECT_EQ(static_cast<std::int64_t>(after->unscaled.size()), c.frames);
        EXPECT_EQ(after->unscaled, zelk::loadWorkingSound(path).samples);
        // And then it is the kept one again.
        counted.pipeline->workingSound(source);
        EXPECT_EQ(counted.decodes[path], 2);
    }
}

// The window's thread looks up a kept preview without a stat, which could wait on a mount that
// no longer answers: it is found as last read even with its file gone, which a stat would see.
TEST(SoundPipeline, AKeptPreviewIsFoundAsLastReadWithoutLookingAtTheFile) {
    zelktest::TempDir dir;
    const std::string a = dir.file("a.wav");
    zelktest::writeSineWav(a, 4800, 24000, 1);
    CountingPipeline counted;
    const SoundSource source = SoundSource::wav(a);
    EXPECT_EQ(counted.pipeline->keptPreviewAsLastRead(source, true), nullptr);
    const auto made = counted.pipeline->preview(source, true);
    EXPECT_EQ(counted.pipeline->keptPreviewAsLastRead(source, true), made);
    EXPECT_EQ(counted.pipeline->keptPreviewAsLastRead(source, false), nullptr);
    std::filesystem::remove(a);
    EXPECT_EQ(counted.pipeline->keptPreview(source, true), nullptr);
    EXPECT_EQ(counted.pipeline->keptPreviewAsLastRead(source, true), made);
    EXPECT_EQ(counted.decodes[a], 1);
}

TEST(SoundPipeline, AFailedReadingIsNotKept) {
    zelktest::TempDir dir;
    const std::string path = dir.file("a.wav");
    zelktest::writeSineWav(path, 2400);
    std::atomic<int> calls = 0;
    zelk::SoundPipeline pipeline([&](const std::string& p) {
        if (++calls == 1) {
            throw zelk::Error(zelk::ErrorKind::Other, p + ": the disk went away for a moment");
        }
        return zelk::loadWorkingSound(p);
    });
    const SoundSource source = SoundSource::wav(path);
    EXPECT_THROW(pipeline.workingSound(source), zelk::Error);
    EXPECT_EQ(pipeline.workingSound(source)->frameCount(), 2400);
    EXPECT_EQ(calls, 2);
}

TEST(SoundPipeline, KeepOnlyKeepsRecentSoundsOutsideTheListWithinItsBudget) {
    zelktest::TempDir dir;
    const std::string path = dir.file("a.wav");
    zelktest::writeSineWav(path, 2400);
    const SoundSource source = SoundSource::wav(path);
    CountingPipeline counted;
    counted.pipeline->preview(source, true);

    // Deleted, then brought back by an undo: still there.
    counted.pipeline->keepOnly({});
    counted.pipeline->preview(source, true);
    EXPECT_EQ(counted.decodes[path], 1);
    // With no room beside the list it goes.
    counted.pipeline->keepOnly({}, 0);
    counted.pipeline->preview(source, true);
    EXPECT_EQ(counted.decodes[path], 2);
    // A listed sound stays whatever the budget.
    counted.pipeline->keepOnly({source}, 0);
    counted.pipeline->preview(source, false);
    EXPECT_EQ(counted.decodes[path], 2);
}

TEST(SoundPipeline, ASlotsEditsComeBeforeTheGainWithoutReadingTheFileAgain) {
    zelktest::TempDir dir;
    const std::string path = dir.file("a.wav");
    zelktest::writeSineWav(path, 9000);
    zelk::shaping::SoundEdits edits;
    edits.trimStart = 1000;
    edits.trimEnd = 5000;
    edits.level = zelk::shaping::Level::Gain;
    edits.levelDb = 6.0;
    edits.fadeInMs = 10.0;
    SoundSource edited = SoundSource::wav(path);
    edited.edits = edits;
    const zelk::SoundLoader editedFile = [&](const std::string& p) {
        return zelk::shaping::applyEdits(zelk::loadWorkingSound(p), edits);
    };

    CountingPipeline counted;
    counted.pipeline->preview(SoundSource::wav(path), true);
    const auto shaped = counted.pipeline->preview(edited, true);
    zelk::Sound lowered = editedFile(path);
    EXPECT_EQ(shaped->unscaled, lowered.samples);
    zelk::applyGain(lowered, zelk::kExportGainDb);
    EXPECT_EQ(shaped->converted, lowered.samples);

    std::ostringstream diag;
    const zelk::BankOptions options;
    EXPECT_EQ(zelk::buildBank({edited}, options, diag, zelk::loaderThrough(counted.pipeline)).bytes,
              zelk::buildBank({SoundSource::wav(path)}, options, diag, editedFile).bytes);
    EXPECT_EQ(counted.decodes[path], 1);
}

TEST(SoundPipeline, ABankSoundTakesOnlyItsTrimAndKeepsItsCodes) {
    zelktest::TempDir dir;
    const std::string bank = dir.file("old.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(3000, 7)});
    SoundSource edited = zelk::soundsOfBank(bank).front();
    edited.edits.trimStart = 130;
    edited.edits.trimEnd = 2900;
    edited.edits.level = zelk::shaping::Level::Normalize; // not for codes: left out
    edited.edits.isRemoveDc = true;
    const SoundSource cut =
        SoundSource::fromBank(bank, 0, zelk::shaping::trimmedCodes(*edited.codes, edited.edits));

    std::ostringstream diag;
    const zelk::BankOptions options;
    EXPECT_EQ(zelk::buildBank({edited}, options, diag).bytes,
              zelk::buildBank({cut}, options, diag).bytes);
    zelk::SoundPipeline pipeline;
    EXPECT_EQ(pipeline.preview(edited, true)->codes, *cut.codes);
}

} // namespace
