// `build` and `project` with --match-loudness end to end: sounds of different character end
// within 0.1 LU of each other at the loudest they all reach under a peak of −1 dBFS; a typed
// target too loud for one holds it at that peak and names it; a file too quiet to measure keeps
// its level; a bank's sounds travel unchanged; and the bank written is the one the core builds
// from the same gain edits, which the project records.
#include "audio/sound_loader.hpp"
#include "bank_fixture.hpp"
#include "encoder/bank_build.hpp"
#include "loudness/momentary_loudness.hpp"
#include "preview/sound_figures.hpp"
#include "project/project_file.hpp"
#include "run_cli.hpp"
#include "source/sound_source.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zelk::shaping::Level;
using zelktest::CliRun;
using zelktest::kExitOk;
using zelktest::readBytes;
using zelktest::runCli;
using zelktest::TempDir;

constexpr double kRate = 24000.0;
constexpr const char* kWarningPrefix = "zelksampleconv-cli: warning: ";
using Samples = std::vector<std::int16_t>;

Samples kick() {
    Samples out(static_cast<std::size_t>(0.5 * kRate));
    double phase = 0.0;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = k / kRate;
        phase += 2.0 * std::numbers::pi * (50.0 + 100.0 * std::exp(-t / 0.03)) / kRate;
        out[k] =
            static_cast<std::int16_t>(std::lround(30000.0 * std::exp(-t / 0.04) * std::sin(phase)));
    }
    return out;
}

Samples noiseBurst() {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    Samples out(static_cast<std::size_t>(0.3 * kRate));
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = static_cast<std::int16_t>(
            std::lround(9000.0 * std::exp(-(k / kRate) / 0.05) * noise(random)));
    }
    return out;
}

Samples tone(double amp, double seconds = 0.8) {
    Samples out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = static_cast<std::int16_t>(
            std::lround(amp * std::sin(2.0 * std::numbers::pi * 440.0 * k / kRate)));
    }
    return out;
}

struct Files {
    TempDir dir;
    std::string kick = dir.file("kick.wav");
    std::string clap = dir.file("clap.wav");
    std::string pad = dir.file("pad.wav");
    std::string bank = dir.file("old.mid");

    Files() {
        zelktest::writeWav16(kick, ::kick(), 24000, 1);
        zelktest::writeWav16(clap, noiseBurst(), 24000, 1);
        zelktest::writeWav16(pad, tone(1000.0), 24000, 1);
        zelktest::writeBank(bank, {zelktest::codeRun(600, 5)});
    }
};

/// The sounds a project lists, with their edits, as the core reads it.
std::vector<zelk::SoundSource> sourcesOf(const std::string& projectPath) {
    std::vector<zelk::SoundSource> sources;
    const zelk::project::Project project = zelk::project::readProject(projectPath);
    for (const zelk::project::Slot& slot : project.filledSlots) {
        zelk::SoundSource source = slot.isBankSound()
                                       ? zelk::soundsOfBank(slot.file).at(slot.bankSound)
                                       : zelk::SoundSource::wav(slot.file);
        source.edits = slot.edits;
        sources.push_back(source);
    }
    return sources;
}

zelk::Sound edited(const zelk::SoundSource& source) {
    return zelk::editedSound(zelk::workingSoundOf(source), source);
}

double loudnessOf(const zelk::SoundSource& source) {
    return *zelk::loudness::highestMomentaryLoudness(edited(source).samples);
}

double peakOf(const zelk::SoundSource& source) {
    return zelk::preview::soundFigures(edited(source).samples).peakDbfs;
}

TEST(CliMatchLoudness, SoundsOfDifferentCharacterEndTogether) {
    Files f;
    const std::vector<std::string> inputs = {f.kick, f.bank, f.clap, f.pad};
    const std::string out = f.dir.file("out.mid");
    const std::string project = f.dir.file("set.zsc");

    const CliRun built = runCli(zelktest::concat({"build", "--match-loudness", "-o", out}, inputs));
    const CliRun saved =
        runCli(zelktest::concat({"project", "--match-loudness", "-o", project}, inputs));

    ASSERT_EQ(built.exitCode, kExitOk) << built.err;
    ASSERT_EQ(saved.exitCode, kExitOk) << saved.err;
    EXPECT_EQ(built.err, "");
    const std::vector<zelk::SoundSource> sources = sourcesOf(project);
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_TRUE(sources[1].edits.isEmpty()); // the bank's sound takes no part
    double quietest = HUGE_VAL;
    double loudest = -HUGE_VAL;
    double highestPeak = -HUGE_VAL;
    for (const std::size_t k : {0u, 2u, 3u}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sources[k].edits.level, Level::Gain);
        quietest = std::min(quietest, loudnessOf(sources[k]));
        loudest = std::max(loudest, loudnessOf(sources[k]));
        highestPeak = std::max(highestPeak, peakOf(sources[k]));
    }
    EXPECT_LE(loudest - quietest, 0.1);
    EXPECT_NEAR(highestPeak, -1.0, 0.02);
    // The bank is what the core builds from those gains, and what the project builds.
    std::ostringstream diag;
    EXPECT_EQ(readBytes(out), zelk::buildBank(sources, {true, true, true}, diag).bytes);
    const std::string fromProject = f.dir.file("from_project.mid");
    ASSERT_EQ(runCli({"build", "-o", fromProject, project}).exitCode, kExitOk);
    EXPECT_EQ(readBytes(out), readBytes(fromProject));
    // info reports each sound's loudness: the files' alike, the bank's sound as stored.
    const CliRun info = runCli({"info", "--json", project});
    EXPECT_NE(info.out.find("\"loudness_lufs\":"), std::string::npos) << info.out;
}

TEST(CliMatchLoudness, ATargetTooLoudHoldsASoundAtItsPeakAndATooQuietOneKeepsItsLevel) {
    Files f;
    const std::string quiet = f.dir.file("quiet.wav");
    zelktest::writeWav16(quiet, tone(2.0), 24000, 1); // about −85 dBFS
    const std::string project = f.dir.file("set.zsc");

    const CliRun run = runCli({"project", "--match-loudness=-8", "--fade-out", "50", "-o", project,
                               f.kick, f.pad, quiet});

    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const std::vector<std::string> warnings = zelktest::linesOf(run.err);
    ASSERT_EQ(warnings.size(), 2u) << run.err;
    EXPECT_EQ(warnings[0].rfind(
                  std::string(kWarningPrefix) + f.kick + ": held by its peak at -1.0 dBFS, ", 0),
              0u)
        << warnings[0];
    EXPECT_EQ(warnings[1], std::string(kWarningPrefix) + quiet +
                               ": too quiet to measure (below -70.0 LUFS); its level is left as "
                               "it is");
    const std::vector<zelk::SoundSource> sources = sourcesOf(project);
    EXPECT_NEAR(peakOf(sources[0]), -1.0, 0.01);
    EXPECT_LT(loudnessOf(sources[0]), -8.5);
    EXPECT_NEAR(loudnessOf(sources[1]), -8.0, 0.05);
    EXPECT_EQ(sources[2].edits.level, Level::Unchanged);
    EXPECT_EQ(sources[2].edits.fadeOutMs, 50.0);
}

} // namespace
