// The project file: what it says for a list, that reading it gives the same list back, where
// its paths lead, and every way a broken one is refused.
#include "error.hpp"
#include "project/project_file.hpp"
#include "temp_dir.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace zelk::project;
using zelk::ErrorKind;

// Builds the list that most tests below start from, with one slot for each way a slot is written:
// a sound inside the folder, a sound outside it, and a sound from a bank. Tests reach the slots by
// position (first, second, last), so a changed order or a slot added at the end would break them.
// The edits also appear literally in the expected JSON of the first test.
Project sampleProject(const std::string& folder) {
    Project project;
    project.options.play = false;
    Slot kick;
    // The given folder must also be the folder of the project's path for this to be written
    // relative: with /work/songs it becomes drums/kick.wav.
    kick.file = folder + "/drums/kick.wav";
    kick.edits.trimStart = 1200;
    kick.edits.trimEnd = 30000;
    kick.edits.isRemoveDc = true;
    kick.edits.level = zelk::shaping::Level::Normalize;
    kick.edits.levelDb = -1.0;
    kick.edits.fadeOutMs = 5;
    Slot pad;
    pad.file = "/home/me/pads/pad.wav";
    pad.edits.level = zelk::shaping::Level::Gain;
    pad.edits.levelDb = -3.0;
    pad.edits.fadeInMs = 2.5;
    Slot old;
    old.file = folder + "/old.mid";
    // A bank number from 0 up is what makes this a bank slot: it is written with the keys "bank"
    // and "sound" in place of "file". Plain files carry -1.
    old.bankSound = 3;
    // Only the end is set, yet the expected text holds "start": 0 as well, while the pad, whose
    // trim is untouched, gets neither key.
    old.edits.trimEnd = 24000;
    project.filledSlots = {kick, pad, old};
    return project;
}

// Compares the whole text byte for byte, so key order, indentation, number style and the final
// newline are all fixed here. Levels keep a decimal (-1.0), a whole fade is written without one
// (5), and edits left at their defaults are not written for file slots.
TEST(ProjectFile, WritesTheListAsStableIndentedJsonAndReadsItBack) {
    const std::string folder = "/work/songs";
    const std::string path = folder + "/set.zsc";
    const Project project = sampleProject(folder);
    const std::string text = projectText(project, path);
    EXPECT_EQ(text, R"({
  "format": "zelksampleconv-project",
  "version": 1,
  "options": {
    "reset": true,
    "play": false,
    "gain": true
  },
  "slots": [
    {
      "file": "drums/kick.wav",
      "start": 1200,
      "end": 30000,
      "remove_dc": true,
      "normalize_dbfs": -1.0,
      "fade_out_ms": 5
    },
    {
      "file": "/home/me/pads/pad.wav",
      "gain_db": -3.0,
      "fade_in_ms": 2.5
    },
    {
      "bank": "old.mid",
      "sound": 3,
      "start": 0,
      "end": 24000
    }
  ]
}
)");
    // Reading needs the same path that the text was written for, since the relative names are
    // joined to its folder again. Writing the result once more must give the same bytes, so that
    // saving an unchanged project changes nothing in the file.
    const Project back = parseProject(text, path);
    EXPECT_EQ(back, project);
    EXPECT_EQ(projectText(back, path), text);
}

TEST(ProjectFile, KeepsAStretchAsAnOptionalKeyAfterTheDcRemoval) {
    const std::string path = "/work/songs/set.zsc";
    Project project = sampleProject("/work/songs");
    const std::string without = projectText(project, path);
    EXPECT_EQ(without.find("stretch"), std::string::npos);
    // Only the first slot may take this edit: the last is a bank sound, and the parser refuses a
    // stretch there.
    project.filledSlots[0].edits.stretch = 0.8;
    const std::string text = projectText(project, path);
    // The neighbouring keys are part of the searched text, so this checks the place of the new key
    // as well as its value.
    EXPECT_NE(text.find(R"("remove_dc": true,
      "stretch": 0.8,
      "normalize_dbfs")"),
              std::string::npos)
        << text;
    // An optional key does not raise the version. Raising it would matter, because a reader
    // refuses a higher version than its own as too new.
    EXPECT_NE(text.find(R"("version": 1,)"), std::string::npos);
    const Project back = parseProject(text, path);
    EXPECT_EQ(back, project);
    EXPECT_EQ(projectText(back, path), text);
    // A ratio of 1 is no stretch, and written as none.
    project.filledSlots[0].edits.stretch = 1.0;
    EXPECT_EQ(projectText(project, path), without);
}

TEST(ProjectFile, KeepsWhichSoundABankSlotWasInAFixedPlace) {
    const std::string path = "/work/songs/set.zsc";
    Project project = sampleProject("/work/songs");
    // A reference into the list, so the fingerprint set through it becomes part of the project
    // compared below. Adding slots while it is in use could leave it dangling.
    Slot& old = project.filledSlots.back();
    // The digest has to be 64 lowercase characters, or reading the text back would refuse it; a
    // repeated c is enough because nothing here compares it with real sound data.
    old.fingerprint = zelk::SoundFingerprint{48000, std::string(64, 'c')};
    const std::string text = projectText(project, path);
    EXPECT_NE(text.find(R"("sound": 3,
      "frames": 48000,
      "digest": ")" + std::string(64, 'c') +
                        R"(",
      "start": 0,)"),
              std::string::npos)
        << text;
    const Project back = parseProject(text, path);
    EXPECT_EQ(back, project);
    EXPECT_EQ(projectText(back, path), text);

    // A project saved before the keys were kept names its bank sounds by number alone.
    const Project older = parseProject(projectText(sampleProject("/work/songs"), path), path);
    EXPECT_FALSE(older.filledSlots.back().fingerprint.has_value());
}

// Covers both sources of a slot's fingerprint: computed from the codes when the sound has them, or
// carried over from an earlier project when it does not.
TEST(ProjectFile, ASlotKeepsItsSoundsFingerprintWithOrWithoutItsCodes) {
    const std::vector<std::uint8_t> codes = {64, 65, 127, 0};
    const zelk::SoundSource fromBank = zelk::SoundSource::fromBank("/b.mid", 2, codes);
    EXPECT_EQ(slotFor(fromBank).fingerprint, zelk::fingerprintOf(codes));
    // Each code byte counts as one frame, so the four codes above give 4.
    EXPECT_EQ(slotFor(fromBank).fingerprint->frames, 4);

    // A bank sound kept without its codes (its bank missing) keeps what the project said.
    zelk::SoundSource missing = zelk::SoundSource::wav("/b.mid");
    // Setting the number by hand turns the plain source into a bank sound without codes, a state
    // in which no fingerprint can be computed.
    missing.bankSound = 2;
    // The figures match no codes in this test, so finding them in the slot shows that they were
    // passed through unchanged.
    const zelk::SoundFingerprint recorded{99, std::string(64, '0')};
    missing.recordedFingerprint = recorded;
    EXPECT_EQ(slotFor(missing).fingerprint, recorded);
    EXPECT_EQ(projectOf({missing}, {}).filledSlots.front().fingerprint, recorded);

    EXPECT_FALSE(slotFor(zelk::SoundSource::wav("/x.wav")).fingerprint.has_value());
}

// Written for /a/b, the kick is stored as drums/kick.wav; read as if the file stood in /c, it
// becomes /c/drums/kick.wav. The pad was stored with its full path and stays where it was.
TEST(ProjectFile, RelativePathsFollowTheProjectFileNotTheCurrentFolder) {
    const Project project = sampleProject("/a/b");
    const std::string text = projectText(project, "/a/b/set.zsc");
    const Project moved = parseProject(text, "/c/set.zsc");
    EXPECT_EQ(moved.filledSlots[0].file, "/c/drums/kick.wav");
    EXPECT_EQ(moved.filledSlots[1].file, "/home/me/pads/pad.wav");
    EXPECT_EQ(moved.filledSlots[2].file, "/c/old.mid");
    // A file beside the folder, not in it, stays absolute.
    Project beside;
    // The path begins with the characters /a/b, so comparing bare text would wrongly take it as
    // inside that folder; the match has to end at a separator.
    beside.filledSlots = {Slot{"/a/bc/x.wav", -1, {}, {}}};
    EXPECT_NE(projectText(beside, "/a/b/set.zsc").find("\"/a/bc/x.wav\""), std::string::npos);
}

// JSON text must be valid UTF-8, and a lone e9 byte is not. The readable name therefore gets the
// replacement character (ef bf bd), and a second key holds the exact bytes in hex: 63 61 66 e9 2e
// 77 61 76, the name relative to the project's folder. Reading must prefer the bytes, or the final
// comparison would fail.
TEST(ProjectFile, KeepsPathBytesThatAreNotUtf8) {
    Project project;
    project.filledSlots = {Slot{"/music/caf\xe9.wav", -1, {}, {}}};
    const std::string text = projectText(project, "/music/set.zsc");
    EXPECT_NE(text.find("\"file\": \"caf\xef\xbf\xbd.wav\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"file_bytes\": \"636166e92e776176\""), std::string::npos) << text;
    EXPECT_EQ(parseProject(text, "/music/set.zsc"), project);
}

TEST(ProjectFile, IgnoresKeysItDoesNotKnowAndTakesDefaultsForAbsentOnes) {
    const Project project = parseProject(
        R"({"format": "zelksampleconv-project", "version": 1, "colour": "red",
            "slots": [{"file": "/x.wav", "note": "later"}]})",
        "/p.zsc");
    EXPECT_EQ(project.options, Options{});
    ASSERT_EQ(project.filledSlots.size(), 1u);
    EXPECT_TRUE(project.filledSlots[0].edits.isEmpty());
}

// One text that must be refused, with the error kind expected and a fragment that the message must
// contain. The fragment need not be the whole message.
struct Broken {
    const char* what;
    std::string text;
    ErrorKind kind = ErrorKind::NotProject;
    const char* reason;
};

// Wraps slot text in an otherwise valid project, so that a refusal can only come from the slot.
// The text is pasted in as it is, so several slots joined by commas work too.
std::string withSlot(const std::string& slot) {
    return R"({"format": "zelksampleconv-project", "version": 1, "slots": [)" + slot + "]}";
}

TEST(ProjectFile, KeepsWhichSlotsWereLeftOutForWantOfRoom) {
    const std::string path = "/work/songs/set.zsc";
    Project project = sampleProject("/work/songs");
    // Set on one slot alone; the comparison after reading back would also notice the flag
    // spreading to the others.
    project.filledSlots.front().noRoom = true;
    const std::string text = projectText(project, path);
    EXPECT_NE(text.find(R"("no_room": true)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("version": 1,)"), std::string::npos) << text;
    const Project back = parseProject(text, path);
    EXPECT_EQ(back, project);
    EXPECT_EQ(projectText(back, path), text);
    // Only a slot that was left out says so.
    EXPECT_EQ(projectText(sampleProject("/work/songs"), path).find("no_room"), std::string::npos);
}

TEST(ProjectFile, RefusesABrokenProjectNamingItAndTheReason) {
    std::string manySlots;
    for (int i = 0; i < 33; ++i) {
        // The comma goes before every slot but the first. A stray one would make the text invalid
        // JSON, and the case would be refused for the wrong reason.
        manySlots += std::string(i > 0 ? "," : "") + R"({"file": "/x.wav"})";
    }
    // Each case breaks one rule and keeps the rest valid, so the expected reason is the one
    // reported: the negative frame count, for instance, comes with a proper digest, or the rule
    // that the two go together would answer first. Limits show in the values: 1201e308 is beyond a
    // double, a start of 10 with an end of 10 leaves no sound, 2f7 has an odd number of hex
    // digits, and 2f7800 ends in a zero byte.
    const Broken cases[] = {
        {"not JSON", "{\"format\": ", ErrorKind::NotProject, "not valid JSON"},
        {"not an object", "[1, 2]", ErrorKind::NotProject, "not a JSON object"},
        {"a number too large", withSlot(R"({"file": "/x.wav", "fade_in_ms": 1201e308})"),
         ErrorKind::NotProject, "a number is too large"},
        {"another format", R"({"format": "other", "version": 1, "slots": []})",
         ErrorKind::NotProject, "\"format\" is not"},
        {"a newer version", R"({"format": "zelksampleconv-project", "version": 2, "slots": []})",
         ErrorKind::ProjectTooNew, "newer version"},
        {"a version that is text",
         R"({"format": "zelksampleconv-project", "version": "1", "slots": []})",
         ErrorKind::NotProject, "\"version\""},
        {"no slots", R"({"format": "zelksampleconv-project", "version": 1})", ErrorKind::NotProject,
         "\"slots\""},
        {"33 slots", withSlot(manySlots), ErrorKind::NotProject, "33 slots"},
        {"an option that is text",
         R"({"format": "zelksampleconv-project", "version": 1, "options": {"gain": "yes"},
             "slots": []})",
         ErrorKind::NotProject, "options: \"gain\""},
        {"file and bank", withSlot(R"({"file": "/x.wav", "bank": "/b.mid", "sound": 0})"),
         ErrorKind::NotProject, "slot 0: needs either"},
        {"a bank without its sound", withSlot(R"({"bank": "/b.mid"})"), ErrorKind::NotProject,
         "\"sound\""},
        {"no room that is text", withSlot(R"({"file": "/x.wav", "no_room": "yes"})"),
         ErrorKind::NotProject, "slot 0: \"no_room\" is not true or false"},
        {"start not before end", withSlot(R"({"file": "/x.wav", "start": 10, "end": 10})"),
         ErrorKind::NotProject, "\"start\" is not before \"end\""},
        {"a start in seconds", withSlot(R"({"file": "/x.wav", "start": 0.5})"),
         ErrorKind::NotProject, "\"start\" is not a whole number"},
        {"a gain out of range", withSlot(R"({"file": "/x.wav", "gain_db": 48.5})"),
         ErrorKind::NotProject, "\"gain_db\" is not a number from -48 to 48"},
        {"gain and normalise",
         withSlot(R"({"file": "/x.wav", "gain_db": 1, "normalize_dbfs": -1})"),
         ErrorKind::NotProject, "exclude each other"},
        {"a negative fade", withSlot(R"({"file": "/x.wav", "fade_in_ms": -1})"),
         ErrorKind::NotProject, "\"fade_in_ms\""},
        {"a stretch out of range", withSlot(R"({"file": "/x.wav", "stretch": 0.4})"),
         ErrorKind::NotProject, "\"stretch\" is not a number from 0.5 to 2"},
        {"a bank sound with a stretch",
         withSlot(R"({"bank": "/b.mid", "sound": 1, "stretch": 0.8})"), ErrorKind::NotProject,
         "takes only \"start\" and \"end\""},
        {"a bank sound with a fade",
         withSlot(R"({"bank": "/b.mid", "sound": 1, "fade_out_ms": 5})"), ErrorKind::NotProject,
         "takes only \"start\" and \"end\""},
        {"bad path bytes", withSlot(R"({"file": "/x.wav", "file_bytes": "2f7"})"),
         ErrorKind::NotProject, "\"file_bytes\""},
        {"frames without a digest", withSlot(R"({"bank": "/b.mid", "sound": 0, "frames": 9})"),
         ErrorKind::NotProject, "\"frames\" and \"digest\" go together"},
        {"negative frames",
         withSlot(R"({"bank": "/b.mid", "sound": 0, "frames": -1, "digest": ")" +
                  std::string(64, 'a') + "\"}"),
         ErrorKind::NotProject, "\"frames\" is not a whole number"},
        {"a digest in capitals",
         withSlot(R"({"bank": "/b.mid", "sound": 0, "frames": 9, "digest": ")" +
                  std::string(64, 'A') + "\"}"),
         ErrorKind::NotProject, "\"digest\" is not 64 lowercase"},
        {"a short digest",
         withSlot(R"({"bank": "/b.mid", "sound": 0, "frames": 9, "digest": "abc"})"),
         ErrorKind::NotProject, "\"digest\" is not 64 lowercase"},
        // A NUL would cut the path short and name another file.
        {"a NUL in a path's text", withSlot(R"({"file": "/x.wav\u0000.txt"})"),
         ErrorKind::NotProject, "\"file\" holds a NUL"},
        {"a NUL in a bank's text", withSlot(R"({"bank": "/b\u0000.mid", "sound": 0})"),
         ErrorKind::NotProject, "\"bank\" holds a NUL"},
        {"a NUL in a path's bytes", withSlot(R"({"file": "/x.wav", "file_bytes": "2f7800"})"),
         ErrorKind::NotProject, "\"file_bytes\" holds a NUL"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)parseProject(c.text, "/songs/set.zsc");
            // Records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "accepted";
        } catch (const zelk::Error& e) {
            EXPECT_EQ(e.kind(), c.kind);
            const std::string text = e.what();
            // Searching backwards from position 0 can only match at the very start, so this
            // requires the message to begin with the project's path.
            EXPECT_EQ(text.rfind("/songs/set.zsc: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
}

TEST(ProjectFile, SavesAtomicallyAndReadsFromDisk) {
    zelktest::TempDir dir;
    const std::string path = dir.file("set.zsc");
    // Using the temporary folder makes two of the slots relative to the saved file. None of the
    // sounds exist there, so reading a project must not depend on them being present.
    const Project project = sampleProject(dir.path());
    saveProject(path, project);
    EXPECT_EQ(readProject(path), project);
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "set.zsc");
    try {
        (void)readProject(dir.file("gone.zsc"));
        ADD_FAILURE() << "read a missing file";
    } catch (const zelk::Error& e) {
        // A file that is absent must be told apart from one that is there but is not a project.
        EXPECT_EQ(e.kind(), ErrorKind::NotFound);
    }
}

// Takes the slot, the sound's length in frames, and the project path and slot number. A start must
// lie before the sound's end, while an end may equal its length.
TEST(ProjectFile, ATrimMustFitItsSound) {
    Slot slot{"/x.wav", -1, {}, {}};
    slot.edits.trimStart = 100;
    // With 101 frames, a start of 100 leaves a single frame; with 100 frames it leaves none and is
    // refused.
    EXPECT_NO_THROW(checkTrimFits(slot, 101, "/p.zsc", 0));
    EXPECT_THROW(checkTrimFits(slot, 100, "/p.zsc", 0), zelk::Error);
    // The project itself is sound: the fault is a sound that changed since it was saved.
    try {
        // Called again because the check above proves only the type of the error, not its kind.
        checkTrimFits(slot, 100, "/p.zsc", 0);
    } catch (const zelk::Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::TrimPastEnd);
    }
    slot.edits.trimEnd = 500;
    // The end is exclusive: 500 takes frames up to 499, which a sound of 500 frames still has and
    // one of 499 frames does not.
    EXPECT_NO_THROW(checkTrimFits(slot, 500, "/p.zsc", 0));
    EXPECT_THROW(checkTrimFits(slot, 499, "/p.zsc", 0), zelk::Error);
}

// The name must end in the extension with its dot: one followed by .wav does not count, nor does a
// bare zsc.
TEST(ProjectFile, KnowsItsNameInAnyCase) {
    EXPECT_TRUE(isProjectPath("a/set.zsc"));
    EXPECT_TRUE(isProjectPath("SET.ZSC"));
    EXPECT_FALSE(isProjectPath("set.zsc.wav"));
    EXPECT_FALSE(isProjectPath("zsc"));
}

} // namespace
