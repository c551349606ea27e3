// Projects on the command line, end to end: `project` saves a list that `build` turns into the
// very bank the same files give directly, wherever the folder is moved; a project is the only
// input of its build; every missing sound is named; `info` sums a project up.
#include "bank_fixture.hpp"
#include "run_cli.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using zelktest::CliRun;
using zelktest::kErrorPrefix;
using zelktest::kExitFailure;
using zelktest::kExitOk;
using zelktest::kExitUsage;
using zelktest::readBytes;
using zelktest::runCli;
using zelktest::TempDir;

namespace fs = std::filesystem;

/// A folder with two WAV files (one in a subfolder) and a bank of two sounds.
struct Inputs {
    // Members are initialised in declaration order and each path below is built from `dir` or
    // `folder`, so these two must stay first.
    TempDir dir;
    std::string folder = dir.file("songs");
    std::string kick = folder + "/drums/kick.wav";
    std::string pad = folder + "/pad.wav";
    std::string bank = folder + "/old.mid";

    // The WAV and bank writers need their folders to exist, and creating `drums` also creates
    // `folder` above it. The lengths are relied on by the tests: `pad` is 30000 samples already at
    // 24 kHz, so trims count its samples directly, and sound 1 of the bank is 7000 long.
    Inputs() {
        fs::create_directories(folder + "/drums");
        zelktest::writeSineWav(kick, 12000, 44100, 2);
        zelktest::writeSineWav(pad, 30000, 24000, 1);
        zelktest::writeBank(bank, {zelktest::codeRun(5000), zelktest::codeRun(7000, 30)});
    }
};

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// following `runCli` opens it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

TEST(CliProject, AProjectBuildsTheBankItsFilesGiveEvenAfterItsFolderMoved) {
    Inputs in;
    // The project is saved beside its sounds, which is what lets its entries be relative paths
    // that survive the move below.
    const std::string project = in.folder + "/set.zsc";
    const CliRun made = runCli(
        {"project", "-o", project, "--fade-in", "10", "--no-play", in.kick, in.bank, in.pad});
    ASSERT_EQ(made.exitCode, kExitOk) << made.err;
    const std::string text = readText(project);
    // Searching for the whole quoted value proves the path is stored relative to the project: an
    // absolute path would have more text between the quote and `drums`.
    EXPECT_NE(text.find("\"file\": \"drums/kick.wav\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"bank\": \"old.mid\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"play\": false"), std::string::npos) << text;
    EXPECT_NE(text.find("\"fade_in_ms\": 10"), std::string::npos) << text;

    // The reference bank lies outside `in.folder`, so the rename does not carry it away. It has to
    // be built first, because `in.kick`, `in.bank` and `in.pad` name nothing once the folder has
    // moved.
    const std::string direct = in.dir.file("direct.mid");
    ASSERT_EQ(
        runCli({"build", "-o", direct, "--fade-in", "10", "--no-play", in.kick, in.bank, in.pad})
            .exitCode,
        kExitOk);
    const std::string moved = in.dir.file("moved");
    // From here on the sounds can only be found by resolving the project's entries against the
    // place where the project now is.
    fs::rename(in.folder, moved);
    const std::string fromProject = in.dir.file("project.mid");
    const CliRun built = runCli({"build", "-o", fromProject, moved + "/set.zsc"});
    ASSERT_EQ(built.exitCode, kExitOk) << built.err;
    // No fade or play flag was given with the project, so equal bytes also show that both options
    // were read back from it.
    EXPECT_EQ(readBytes(fromProject), readBytes(direct));

    // The flags given with the project turn its options off.
    const std::string quiet = in.dir.file("quiet.mid");
    ASSERT_EQ(runCli({"build", "-o", quiet, "--no-gain", moved + "/set.zsc"}).exitCode, kExitOk);
    const std::string quietDirect = in.dir.file("quiet-direct.mid");
    // The direct build names its inputs by their old paths, so the folder has to go back first.
    // The expected bank has the two saved options as well as `--no-gain`: a flag beside the
    // project adds to what it holds.
    fs::rename(moved, in.folder);
    ASSERT_EQ(runCli({"build", "-o", quietDirect, "--fade-in", "10", "--no-play", "--no-gain",
                      in.kick, in.bank, in.pad})
                  .exitCode,
              kExitOk);
    EXPECT_EQ(readBytes(quiet), readBytes(quietDirect));
}

TEST(CliProject, TrimsFromTheProjectReachTheBankAndInfo) {
    Inputs in;
    const std::string project = in.folder + "/set.zsc";
    // Trims count samples at 24 kHz: 2400 / 24000 is 0.100 s and 12000 / 24000 is 0.500 s, which
    // leaves 9600 samples. The second slot gives no end, so it runs to the end of its sound: 7000
    // - 1000 = 6000.
    writeText(project, R"({"format": "zelksampleconv-project", "version": 1,
      "slots": [{"file": "pad.wav", "start": 2400, "end": 12000},
                {"bank": "old.mid", "sound": 1, "start": 1000}]})");
    const CliRun info = runCli({"info", project});
    ASSERT_EQ(info.exitCode, kExitOk) << info.err;
    EXPECT_NE(info.out.find("Slots: 2"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("pad.wav  [trim to 0.100-0.500 s]"), std::string::npos) << info.out;
    // The total is taken after trimming: 9600 + 6000 = 15600.
    EXPECT_NE(info.out.find("(15600 samples)"), std::string::npos) << info.out;

    const std::string out = in.dir.file("out.mid");
    ASSERT_EQ(runCli({"build", "-o", out, project}).exitCode, kExitOk);
    const CliRun bank = runCli({"info", "--json", out});
    // The built bank must hold the trimmed lengths, not only show them in the project's summary.
    EXPECT_NE(bank.out.find("\"length\":9600"), std::string::npos) << bank.out;
    EXPECT_NE(bank.out.find("\"length\":6000"), std::string::npos) << bank.out;
}

TEST(CliProject, NamesEveryMissingSoundAndWritesNothing) {
    Inputs in;
    const std::string project = in.folder + "/set.zsc";
    // Four slots fail, each in its own way: no such file, a trim ending at 40000 in a sound of
    // 30000, sound 5 of a bank that holds 0 and 1, and no such bank. Slot 3 is sound and sits
    // between them, so a check that stopped at the first failure would miss the later messages.
    writeText(project, R"({"format": "zelksampleconv-project", "version": 1,
      "slots": [{"file": "gone.wav"}, {"file": "pad.wav", "end": 40000},
                {"bank": "old.mid", "sound": 5}, {"file": "drums/kick.wav"},
                {"bank": "lost.mid", "sound": 0}]})");
    const std::string out = in.dir.file("out.mid");
    const CliRun built = runCli({"build", "-o", out, project});
    EXPECT_EQ(built.exitCode, kExitFailure);
    // Missing sounds are not found, not unreadable as some format.
    EXPECT_NE(built.err.find(std::string(kErrorPrefix) + in.folder + "/gone.wav: not found\n"),
              std::string::npos)
        << built.err;
    EXPECT_NE(built.err.find(std::string(kErrorPrefix) + in.folder + "/lost.mid: not found\n"),
              std::string::npos)
        << built.err;
    EXPECT_EQ(built.err.find("cannot be read"), std::string::npos) << built.err;
    EXPECT_NE(built.err.find(project + ": slot 1: the trim reaches past"), std::string::npos)
        << built.err;
    EXPECT_NE(built.err.find("old.mid: the bank has no sound 5 (it holds 2)"), std::string::npos)
        << built.err;
    EXPECT_FALSE(fs::exists(out));

    // Each slot without its sound says why, and counts nothing.
    const CliRun info = runCli({"info", project});
    // `info` still prints the whole list to standard output when slots are absent; only the exit
    // code tells a script that the project is incomplete.
    EXPECT_EQ(info.exitCode, kExitFailure);
    EXPECT_NE(info.out.find("gone.wav  (missing)"), std::string::npos) << info.out;
    const std::size_t pad = info.out.find("pad.wav  [");
    ASSERT_NE(pad, std::string::npos) << info.out;
    // The first bracket after the pad's trim must be its own mark, not that of a later slot. The
    // search finds the two spaces before the bracket, hence the 2 added to reach the bracket
    // itself.
    EXPECT_EQ(info.out.find("(past the end)", pad), info.out.find("  (", pad) + 2) << info.out;
    const CliRun json = runCli({"info", "--json", project});
    const auto parsed = nlohmann::json::parse(json.out);
    std::vector<std::string> absences;
    for (const auto& slot : parsed.at("slots")) {
        // A slot whose sound is present has no `absence` key, so the default "in" stands for it
        // and keeps the list aligned with the slot numbers.
        absences.push_back(slot.value("absence", "in"));
    }
    EXPECT_EQ(absences,
              (std::vector<std::string>{"missing", "past_end", "missing", "in", "missing"}));
    // The kick is resampled from 44.1 kHz, so its length is read from the report instead of being
    // written here. As the only sound present, it must make up the whole total.
    const std::int64_t kick = parsed.at("slots").at(3).at("length");
    EXPECT_EQ(parsed.at("length"), kick);
    EXPECT_NE(info.out.find(std::string("(").append(std::to_string(kick)).append(" samples)")),
              std::string::npos)
        << info.out;
}

TEST(CliProject, ABankWrittenAgainIsSearchedForItsSoundsAndOnlyOneGoneIsChanged) {
    TempDir dir;
    const std::string a = dir.file("a.wav");
    const std::string b = dir.file("b.wav");
    const std::string x = dir.file("x.wav");
    // The three sounds differ in length and add up to 72000 + 24000 + 48000 = 144000 samples.
    zelktest::writeSineWav(a, 72000);
    zelktest::writeSineWav(b, 24000);
    zelktest::writeSineWav(x, 48000);
    const std::string bank = dir.file("old.mid");
    const std::string project = dir.file("set.zsc");
    ASSERT_EQ(runCli({"build", "-o", bank, a, b}).exitCode, kExitOk);
    // Given a bank, `project` makes one slot for each of its sounds: slot 0 is `x`, slot 1 is
    // sound 0 (`a`) and slot 2 is sound 1 (`b`). The project is not written again in this test, so
    // every later run starts from these saved numbers.
    ASSERT_EQ(runCli({"project", "-o", project, x, bank}).exitCode, kExitOk);
    const CliRun before = runCli({"info", project});
    ASSERT_EQ(before.exitCode, kExitOk) << before.err;
    EXPECT_NE(before.out.find("(144000 samples)"), std::string::npos) << before.out;

    // The bank written again with another sound in front: its sounds are the same, one number on.
    ASSERT_EQ(runCli({"build", "-o", bank, x, bank}).exitCode, kExitOk);
    // The bank now holds `x`, `a`, `b`, so slots 1 and 2 must resolve to sounds 1 and 2. Going by
    // the saved numbers alone would give `x` and `a`.
    const CliRun moved = runCli({"info", "--json", project});
    ASSERT_EQ(moved.exitCode, kExitOk) << moved.err;
    EXPECT_NE(moved.out.find("\"bank_sound\":1"), std::string::npos) << moved.out;
    EXPECT_NE(moved.out.find("\"bank_sound\":2"), std::string::npos) << moved.out;
    EXPECT_NE(moved.out.find("\"length\":144000"), std::string::npos) << moved.out;
    EXPECT_NE(runCli({"info", project}).out.find("old.mid #02"), std::string::npos);
    const std::string out = dir.file("out.mid");
    const CliRun built = runCli({"build", "--verbose", "-o", out, project});
    ASSERT_EQ(built.exitCode, kExitOk) << built.err;
    EXPECT_NE(built.err.find(bank + ": the sound of slot 1 is now sound 1 (it was sound 0)"),
              std::string::npos)
        << built.err;
    // The same three sounds in the same order: the very bank.
    EXPECT_EQ(zelktest::readBytes(out), zelktest::readBytes(bank));

    // Written again without the first one: that one is gone, the other is found where it is.
    ASSERT_EQ(runCli({"build", "-o", bank, b, x}).exitCode, kExitOk);
    // The bank now holds `b`, `x`. Slot 1 wanted `a`, which is gone, and the message names its
    // saved number 0, although another sound now has that number.
    const std::string changed = ": sound 0 is not the sound slot 1 was saved with";
    const CliRun info = runCli({"info", project});
    EXPECT_EQ(info.exitCode, kExitFailure);
    const std::size_t shown = info.out.find("old.mid #00");
    ASSERT_NE(shown, std::string::npos) << info.out;
    EXPECT_EQ(info.out.find("(changed)", shown), info.out.find_first_of('(', shown)) << info.out;
    EXPECT_NE(info.err.find(bank + changed), std::string::npos) << info.err;
    // Slot 2 was saved as sound 1 and finds `b` at sound 0, so it must raise no complaint.
    EXPECT_EQ(info.err.find("slot 2 was saved with"), std::string::npos) << info.err;
    const std::string refused = dir.file("refused.mid");
    const CliRun failed = runCli({"build", "-o", refused, project});
    EXPECT_EQ(failed.exitCode, kExitFailure);
    EXPECT_NE(failed.err.find(bank + changed), std::string::npos) << failed.err;
    EXPECT_FALSE(fs::exists(refused));
}

TEST(CliProject, NamesEverySlotThatDoesNotFitTheBank) {
    // Slots 1 and 3 would each take the total past 50 s; slot 2 still fits after slot 1.
    TempDir dir;
    const std::int64_t second = 24000;
    // Room is given in slot order and a refused slot uses none: 30 fits, 30 more would make 60, 10
    // makes 40, and 11 more would make 51.
    const std::vector<std::int64_t> seconds = {30, 30, 10, 11};
    std::string slots;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const std::string name = std::to_string(i) + ".wav";
        zelktest::writeSineWav(dir.file(name), seconds[i] * second);
        if (i > 0) {
            slots += ", ";
        }
        slots += R"({"file": ")";
        slots += name;
        slots += "\"}";
    }
    const std::string project = dir.file("set.zsc");
    writeText(project,
              R"({"format": "zelksampleconv-project", "version": 1, "slots": [)" + slots + "]}");
    const std::string out = dir.file("out.mid");
    const CliRun built = runCli({"build", "-o", out, project});
    EXPECT_EQ(built.exitCode, kExitFailure);
    // The whole error text is compared, so this also fixes the order of the messages and shows
    // that slot 2 is not reported.
    EXPECT_EQ(built.err, std::string(kErrorPrefix) + project + ": slot 1: " + dir.file("1.wav") +
                             ": its 30.00 s would take the total past 50 seconds\n" + kErrorPrefix +
                             project + ": slot 3: " + dir.file("3.wav") +
                             ": its 11.00 s would take the total past 50 seconds\n");
    EXPECT_FALSE(fs::exists(out));

    // The total counts only the sounds that are in.
    const CliRun info = runCli({"info", project});
    EXPECT_NE(info.out.find("/1.wav  (does not fit)"), std::string::npos) << info.out;
    // A present sound has no bracket after its path, so finding none proves that slot 2 is counted
    // in.
    EXPECT_EQ(info.out.find("/2.wav  ("), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Total: 40.00 seconds (960000 samples)"), std::string::npos)
        << info.out;
    const auto json = nlohmann::json::parse(runCli({"info", "--json", project}).out);
    EXPECT_EQ(json.at("length"), 40 * second);
    EXPECT_EQ(json.at("slots").at(1).at("absence"), "no_room");
    EXPECT_FALSE(json.at("slots").at(2).contains("absence"));

    // Saved with slot 0 left out for want of room: it stays out, slot 1 is in, and the rest is
    // decided in slot order after them.
    writeText(project, R"({"format": "zelksampleconv-project", "version": 1, "slots": [
      {"file": "0.wav", "no_room": true}, {"file": "1.wav"}, {"file": "2.wav"},
      {"file": "3.wav"}]})");
    // With slot 0 held out, slot 1 takes 30 s, slot 2 brings it to 40 and slot 3 would reach 51.
    // The total is 40 s as before, so only the marks on slots 0 and 1 show that the saved choice
    // was kept.
    const CliRun saved = runCli({"info", project});
    EXPECT_NE(saved.out.find("/0.wav  (does not fit)"), std::string::npos) << saved.out;
    EXPECT_EQ(saved.out.find("/1.wav  ("), std::string::npos) << saved.out;
    EXPECT_NE(saved.out.find("/3.wav  (does not fit)"), std::string::npos) << saved.out;
    EXPECT_NE(saved.out.find("Total: 40.00 seconds"), std::string::npos) << saved.out;
}

TEST(CliProject, RefusesWrongUseAndBrokenProjects) {
    Inputs in;
    const std::string project = in.folder + "/set.zsc";
    // A valid project is needed first, so that the cases using it are refused for how it is used
    // and not for what it contains.
    ASSERT_EQ(runCli({"project", "-o", project, in.pad}).exitCode, kExitOk);
    const std::string out = in.dir.file("out.mid");
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string says;
    };
    const std::string tooNew = in.dir.file("new.zsc");
    writeText(tooNew, R"({"format": "zelksampleconv-project", "version": 9, "slots": []})");
    // Misuse of the command line gives the usage code, while a project that cannot be loaded gives
    // the failure code. The last path is never created, so only the file name is expected there
    // and not the wording of the reason.
    const Case cases[] = {
        {{"build", "-o", out, project, in.pad}, kExitUsage, "must be the only input"},
        {{"build", "-o", out, "--normalize", project}, kExitUsage, "carry their own edits"},
        {{"project", "-o", in.dir.file("set.txt"), in.pad}, kExitUsage, "ends in .zsc"},
        {{"project", "-o", in.dir.file("b.zsc"), project}, kExitUsage, "cannot be an input"},
        {{"build", "-o", out, tooNew}, kExitFailure, tooNew + ": written by a newer version"},
        {{"build", "-o", out, in.pad + ".zsc"}, kExitFailure, in.pad + ".zsc: "},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exit) << c.says << "\n" << run.err;
        // Searching backwards from position 0 can match only at the very start, so the error
        // output must begin with the prefix.
        EXPECT_EQ(run.err.rfind(kErrorPrefix, 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

} // namespace
