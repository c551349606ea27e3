// A project: the list of a bank being made (which sound goes in which slot, each slot's edits)
// and the export's options, kept in a small JSON file (".zsc") so that the work can be taken up
// again. The bank itself keeps only the 7-bit result; the project keeps the sources.
//
// The file is UTF-8 JSON, indented, its keys in a fixed order, so that two saves of the same
// list are the same bytes and a change shows as a small diff:
//   { "format": "zelksampleconv-project", "version": 1,
//     "options": { "reset": true, "play": true, "gain": true },
//     "slots": [ { "file": "drums/kick.wav", "start": 1200, "end": 30000, "remove_dc": true,
//                  "normalize_dbfs": -1.0, "fade_in_ms": 0, "fade_out_ms": 5 },
//                { "bank": "old.mid", "sound": 3, "frames": 48000, "digest": "9f86…",
//                  "start": 0, "end": 24000 } ] }
// Paths inside the project file's folder (or below it) are written relative to that folder,
// others absolute; relative paths are always read relative to the project file. A path that is
// not valid UTF-8 is written twice: "file" (or "bank") for people, each invalid byte shown as
// U+FFFD, and "file_bytes" (or "bank_bytes") with the path's exact bytes in hexadecimal, which
// is what a reader uses. An edit key that is absent means no such edit; keys this version does
// not know are ignored, so that a later version may add some.
//
// A bank's sound is named by its number, and "frames" and "digest" (its length and the SHA-256
// of its codes, see SoundFingerprint) say which sound that was, so that a bank written over
// since is noticed. A project written before they were kept has neither and is read as it
// always was: the number alone.
//
// A slot whose sound was left out for want of room in the 50 s is saved with "no_room": true,
// so that opening keeps out the very slots that were out (deciding again in slot order could
// keep out another). A reader that does not know the key decides in slot order, as it always
// did; the version stays 1.
#pragma once

#include "shaping/sound_edits.hpp"
#include "source/sound_fingerprint.hpp"
#include "source/sound_source.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::project {

inline constexpr std::string_view kFormatName = "zelksampleconv-project";
/// The newest version this program reads and the one it writes.
inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kExtension = ".zsc";

/// The export's options as the project keeps them.
struct Options {
    bool reset = true;
    bool play = true;
    bool gain = true;

    friend bool operator==(const Options&, const Options&) = default;
};

/// One filled slot: a WAV file, or sound `bankSound` (from 0) of the bank file `file`.
struct Slot {
    /// As it is to be opened: absolute, or as given when the project was made in memory.
    std::string file;
    int bankSound = -1;
    shaping::SoundEdits edits;
    /// Which sound a bank's sound was when the project was saved; none in an older project.
    std::optional<SoundFingerprint> fingerprint;
    /// Left out of the list for want of room when the project was saved.
    bool noRoom = false;

    bool isBankSound() const { return bankSound >= 0; }
    friend bool operator==(const Slot&, const Slot&) = default;
};

struct Project {
    Options options;
    /// One per filled slot, slot 0 first: the file's "slots".
    std::vector<Slot> filledSlots;

    friend bool operator==(const Project&, const Project&) = default;
};

/// The slot that keeps `source`: its file, its number in a bank and that sound's fingerprint,
/// its edits.
Slot slotFor(const SoundSource& source);

/// The project of a list of `sources`, slot 0 first, with the export's `options`.
Project projectOf(const std::vector<SoundSource>& sources, const Options& options);

/// True for a name ending in ".zsc", in any letter case.
bool isProjectPath(std::string_view path);

/// The text of `project` saved as `projectPath` (which decides the relative paths).
std::string projectText(const Project& project, const std::string& projectPath);

/// The project `text` read from `projectPath`. Throws zelk::Error naming `projectPath` and the
/// reason (ErrorKind::NotProject, or ProjectTooNew for a version newer than this program's)
/// when it is not JSON, not a project, of a newer version, or holds a value out of its range.
/// Whether each slot's sound exists, and is long enough for its trim, is the caller's check
/// (checkTrimFits), made when the sound is read.
Project parseProject(std::string_view text, const std::string& projectPath);

/// Reads and parses the project file `path`. Throws zelk::Error naming it and the reason.
Project readProject(const std::string& path);

/// Saves `project` as `path` in one step: an existing file is replaced whole or not at all.
/// Throws zelk::Error naming the path and the reason.
void saveProject(const std::string& path, const Project& project);

/// Whether a trim of `edits` ends within a sound of `frames` frames.
bool trimFits(const shaping::SoundEdits& edits, std::int64_t frames);

/// Throws zelk::Error (ErrorKind::TrimPastEnd) naming `projectPath` and slot `slotIndex` (from
/// 0) when the slot's trim reaches past its sound of `frames` frames.
void checkTrimFits(const Slot& slot, std::int64_t frames, const std::string& projectPath,
                   std::size_t slotIndex);

} // namespace zelk::project
