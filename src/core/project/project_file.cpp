/*
 * Converts between a Project and its JSON text, and reads and saves that text on disk. Reading
 * runs from readProject through parseProject into Reader, which settles format and version before
 * it looks at options and slots, and throws at the first value it refuses. Saving runs from
 * saveProject through projectText, which leaves out edits that are at their defaults, so the
 * defaults in Reader::slotOf and the conditions in projectText must change together. Both
 * directions resolve slot paths against the project file's folder. Whether a trim fits its sound
 * is checked separately, by trimFits and checkTrimFits, once the sound's length is known.
 */
#include "project/project_file.hpp"

#include "error.hpp"
#include "file/atomic_file.hpp"
#include "file/read_whole_file.hpp"
#include "limits.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelk::project {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Far above any real project (32 slots of a few lines each), far below what would hurt.
constexpr std::uint64_t kMaxProjectBytes = 4u << 20;

// Asks the JSON library itself: dump() in its default strict mode throws type_error on a byte
// sequence that is not UTF-8. Text accepted here therefore cannot make the final dump in
// projectText throw.
bool isValidUtf8(std::string_view text) {
    try {
        (void)Json(std::string(text)).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

std::string hexOf(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xE9 could be negative and
        // index outside kDigits. As unsigned it gives "e9".
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// The reverse of hexOf, but it takes capital digits too. An odd length or a foreign character
// gives nullopt; empty input gives an empty string, which pathIn refuses on its own.
std::optional<std::string> bytesOfHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "e9" gives 14 × 16 + 9 = 233, the byte 0xE9.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// As the writer writes it, so that what is compared is compared digit for digit.
bool isDigestText(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Works on the path's text after making it absolute from the current directory: symbolic links are
// not followed, and the project file need not exist yet.
fs::path folderOf(const std::string& projectPath) {
    return fs::absolute(fs::path(projectPath)).lexically_normal().parent_path();
}

// Relative to the project's folder when the file lies in it or below, absolute otherwise.
std::string pathToWrite(const std::string& file, const fs::path& folder) {
    const fs::path absolute = fs::absolute(fs::path(file)).lexically_normal();
    const fs::path relative = absolute.lexically_relative(folder);
    // With the folder /a/b, the file /a/b/c/x.wav becomes c/x.wav, while /a/x.wav would become
    // ../x.wav and is written absolute instead. The relative path is empty when none can be
    // formed, as between two Windows drives, so that test must come before *begin().
    if (!relative.empty() && *relative.begin() != ".." && relative != ".") {
        // Forward slashes on every platform, so that a relative path written on Windows can be
        // opened elsewhere.
        return relative.generic_string();
    }
    return absolute.string();
}

// Both forms normalised as pathToWrite normalises them, so that a project read and saved again
// names the same files in the same words.
std::string pathToOpen(const std::string& written, const fs::path& folder) {
    const fs::path path(written);
    return (path.is_absolute() ? path : folder / path).lexically_normal().string();
}

// Milliseconds as people write them: 5, not 5.0; 2.5 stays 2.5.
Json numberOf(double value) {
    // Below 1e15 a whole double converts to int64 exactly. The bound also keeps infinity, which
    // equals its own truncation, away from a cast that would be undefined.
    if (value == std::trunc(value) && std::abs(value) < 1e15) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

// Turns project text into a Project or throws; a half-read project is never returned. It keeps
// only the project's path, which stands in front of each message and gives the folder for relative
// slot paths.
class Reader {
  public:
    explicit Reader(const std::string& projectPath) : path_(projectPath) {}

    // Being noreturn, it ends the calling check: the code after a call may use the tested value,
    // or dereference the tested optional, without an else branch.
    [[noreturn]] void fail(const std::string& why) const {
        throw Error(ErrorKind::NotProject, path_ + ": " + why);
    }

    Project read(std::string_view text) const {
        Json root;
        try {
            root = Json::parse(text);
        } catch (const Json::parse_error& e) {
            // parse_error derives from Json::exception, so it has to be caught first for the byte
            // position to reach the message.
            fail("not a project file: not valid JSON (at byte " + std::to_string(e.byte) + ")");
        } catch (const Json::exception&) {
            // A number too large for any value: nlohmann calls it out of range, not a syntax
            // error.
            fail("not a project file: a number is too large");
        }
        if (!root.is_object()) {
            fail("not a project file: not a JSON object");
        }
        const auto format = root.find("format");
        // The order of the tests matters: a missing key must not be dereferenced, and
        // get<std::string>() throws the library's own type_error on a value that is not a string.
        if (format == root.end() || !format->is_string() ||
            format->get<std::string>() != kFormatName) {
            fail("not a project file: \"format\" is not \"" + std::string(kFormatName) + "\"");
        }
        const auto version = root.find("version");
        if (version == root.end() || !version->is_number_integer() ||
            version->get<std::int64_t>() < 1) {
            fail("\"version\" is missing or not a whole number from 1");
        }
        // Compared before options and slots are examined, so a project from a later version gets
        // its own error kind and not a complaint about some value this version does not accept.
        if (version->get<std::int64_t>() > kFormatVersion) {
            throw Error(ErrorKind::ProjectTooNew,
                        path_ + ": written by a newer version of this program (project version " +
                            std::to_string(version->get<std::int64_t>()) +
                            "; this program reads up to " + std::to_string(kFormatVersion) + ")");
        }
        Project project;
        // Without "options" the Options defaults stand; with it, each key left out reads as true.
        if (const auto options = root.find("options"); options != root.end()) {
            if (!options->is_object()) {
                fail("\"options\" is not an object");
            }
            project.options.reset = flag(*options, "reset", "options", true);
            project.options.play = flag(*options, "play", "options", true);
            project.options.gain = flag(*options, "gain", "options", true);
        }
        const auto slots = root.find("slots");
        if (slots == root.end() || !slots->is_array()) {
            fail("\"slots\" is missing or not a list");
        }
        // Refused before any slot is converted. An empty list is accepted and gives a project
        // without filled slots.
        if (slots->size() > static_cast<std::size_t>(FILE_NUM_MAX)) {
            fail(std::to_string(slots->size()) + " slots; a bank holds at most " +
                 std::to_string(FILE_NUM_MAX));
        }
        const fs::path folder = folderOf(path_);
        for (std::size_t i = 0; i < slots->size(); ++i) {
            // Slots are numbered from 0 in messages, so the first entry is "slot 0".
            project.filledSlots.push_back(slotOf((*slots)[i], "slot " + std::to_string(i), folder));
        }
        return project;
    }

  private:
    // `absent` stands in only for a key that is not there; null, 0 or "true" in quotes fails.
    bool flag(const Json& object, const char* key, const std::string& where, bool absent) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            return absent;
        }
        if (!found->is_boolean()) {
            fail(where + ": \"" + key + "\" is not true or false");
        }
        return found->get<bool>();
    }

    // Gives nullopt for a missing key, not a default, so that slotOf can tell "gain_db": 0 from no
    // gain at all. Whole numbers and fractions are both accepted.
    std::optional<double> number(const Json& object, const char* key, const std::string& where,
                                 const shaping::ValueRange& range) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            return std::nullopt;
        }
        if (!found->is_number() || !range.contains(found->get<double>())) {
            fail(where + ": \"" + key + "\" is not a number from " + rangeText(range.min) + " to " +
                 rangeText(range.max));
        }
        return found->get<double>();
    }

    std::optional<std::int64_t> frame(const Json& object, const char* key,
                                      const std::string& where) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            return std::nullopt;
        }
        // The library sorts numbers by how they are written: 12 is an integer, 12.0 is not and is
        // refused.
        if (!found->is_number_integer() || found->get<std::int64_t>() < 0) {
            fail(where + ": \"" + key + "\" is not a whole number of frames from 0");
        }
        return found->get<std::int64_t>();
    }

    // The exact bytes when a "…_bytes" twin is there, the text otherwise.
    std::optional<std::string> pathIn(const Json& object, const std::string& key,
                                      const std::string& where) const {
        const auto text = object.find(key);
        // The plain key decides whether there is a path at all: a "_bytes" twin on its own is
        // ignored. With both, the text must still be a string that is not empty, although the
        // bytes are what is returned.
        if (text == object.end()) {
            return std::nullopt;
        }
        if (!text->is_string() || text->get<std::string>().empty()) {
            fail(where + ": \"" + key + "\" is not a path");
        }
        const auto bytes = object.find(key + "_bytes");
        // No file system takes a NUL inside a name: the path would name another file, cut short.
        if (bytes == object.end()) {
            if (text->get<std::string>().find('\0') != std::string::npos) {
                fail(where + ": \"" + key + "\" holds a NUL character");
            }
            return text->get<std::string>();
        }
        // Stays unset when the twin is not a string, so a wrong type and bad hexadecimal end in
        // the same message.
        std::optional<std::string> exact;
        if (bytes->is_string()) {
            exact = bytesOfHex(bytes->get<std::string>());
        }
        if (!exact || exact->empty()) {
            fail(where + ": \"" + key + "_bytes\" is not a path's bytes in hexadecimal");
        }
        if (exact->find('\0') != std::string::npos) {
            fail(where + ": \"" + key + "_bytes\" holds a NUL byte");
        }
        return exact;
    }

    std::optional<SoundFingerprint> fingerprintIn(const Json& entry,
                                                  const std::string& where) const {
        // Tests whether the value is there, not whether it is zero: "frames": 0 counts as given
        // and needs its digest. With neither key the slot simply has no fingerprint.
        const std::optional<std::int64_t> frames = frame(entry, "frames", where);
        const auto digest = entry.find("digest");
        if (!frames && digest == entry.end()) {
            return std::nullopt;
        }
        if (!frames || digest == entry.end()) {
            fail(where + ": \"frames\" and \"digest\" go together");
        }
        if (!digest->is_string() || !isDigestText(digest->get<std::string>())) {
            fail(where + ": \"digest\" is not 64 lowercase hexadecimal digits");
        }
        return SoundFingerprint{*frames, digest->get<std::string>()};
    }

    // Builds one slot in steps: where the sound comes from, then the edits, then the check of what
    // a bank's sound may carry. Keys are looked up by name, so one it does not know is passed
    // over. For a WAV file that includes "sound", "frames" and "digest".
    Slot slotOf(const Json& entry, const std::string& where, const fs::path& folder) const {
        if (!entry.is_object()) {
            fail(where + ": not an object");
        }
        Slot slot;
        const std::optional<std::string> file = pathIn(entry, "file", where);
        const std::optional<std::string> bank = pathIn(entry, "bank", where);
        // Equal means both or neither, so one test refuses both mistakes.
        if (file.has_value() == bank.has_value()) {
            fail(where + ": needs either \"file\" or \"bank\"");
        }
        slot.file = pathToOpen(file ? *file : *bank, folder);
        if (bank) {
            const auto sound = entry.find("sound");
            // The range is checked on the 64-bit value, so the cast to int below cannot change the
            // number.
            if (sound == entry.end() || !sound->is_number_integer() ||
                sound->get<std::int64_t>() < 0 || sound->get<std::int64_t>() >= FILE_NUM_MAX) {
                fail(where + ": \"sound\" is not a sound's number in its bank, 0 to " +
                     std::to_string(FILE_NUM_MAX - 1));
            }
            slot.bankSound = static_cast<int>(sound->get<std::int64_t>());
            slot.fingerprint = fingerprintIn(entry, where);
        }
        shaping::SoundEdits& edits = slot.edits;
        const std::optional<std::int64_t> start = frame(entry, "start", where);
        const std::optional<std::int64_t> end = frame(entry, "end", where);
        // A missing end becomes the kSoundEnd marker, not a frame count, because the sound's
        // length is not known here.
        edits.trimStart = start.value_or(0);
        edits.trimEnd = end.value_or(shaping::kSoundEnd);
        // The end is exclusive: "start" 100 with "end" 100 would keep nothing and is refused,
        // while 100 with 101 keeps one frame.
        if (edits.trimStart >= edits.trimEnd) {
            fail(where + ": \"start\" is not before \"end\"");
        }
        edits.isRemoveDc = flag(entry, "remove_dc", where, false);
        edits.stretch = number(entry, "stretch", where, shaping::kStretchRange).value_or(1.0);
        const auto gain = number(entry, "gain_db", where, shaping::kGainDbRange);
        const auto peak = number(entry, "normalize_dbfs", where, shaping::kNormalizeDbfsRange);
        // SoundEdits holds one level kind with one value in dB, so it has no place for both.
        if (gain && peak) {
            fail(where + ": \"gain_db\" and \"normalize_dbfs\" exclude each other");
        }
        // Tests the optional and not its value, so a gain of 0 dB still selects Level::Gain. With
        // neither key the level stays as SoundEdits sets it.
        if (gain) {
            edits.level = shaping::Level::Gain;
            edits.levelDb = *gain;
        } else if (peak) {
            edits.level = shaping::Level::Normalize;
            edits.levelDb = *peak;
        }
        edits.fadeInMs = number(entry, "fade_in_ms", where, shaping::kFadeMsRange).value_or(0.0);
        edits.fadeOutMs = number(entry, "fade_out_ms", where, shaping::kFadeMsRange).value_or(0.0);
        slot.noRoom = flag(entry, "no_room", where, false);
        if (slot.isBankSound()) {
            // Compares the edits with what bankSoundEdits makes of them, so an edit it would alter
            // is reported and not silently dropped. noRoom belongs to the slot, not to the edits,
            // and is not part of this test.
            if (!(edits == bankSoundEdits(edits))) {
                fail(where + ": a bank's sound takes only \"start\" and \"end\"");
            }
        }
        return slot;
    }

    // Uses the writer's number form, so a limit of 5 reads "5" in a message and not "5.0".
    static std::string rangeText(double value) { return numberOf(value).dump(); }

    std::string path_;
};

} // namespace

// Fills the members by position, so this list has to follow the order in which Slot declares them.
// noRoom is not taken from the source.
Slot slotFor(const SoundSource& source) {
    return {source.file, source.bankSound, source.edits, fingerprintOf(source)};
}

Project projectOf(const std::vector<SoundSource>& sources, const Options& options) {
    Project made;
    made.options = options;
    for (const SoundSource& source : sources) {
        made.filledSlots.push_back(slotFor(source));
    }
    return made;
}

bool isProjectPath(std::string_view path) {
    if (path.size() < kExtension.size()) {
        return false;
    }
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    // Only the path's letters are lowered, so kExtension itself has to be in lower case. The size
    // check above keeps substr's start from wrapping below zero.
    return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// Builds the text that Reader reads back. ordered_json keeps keys in the order they are added, so
// the order of the statements here is the order in the file.
std::string projectText(const Project& project, const std::string& projectPath) {
    const fs::path folder = folderOf(projectPath);
    Json root;
    root["format"] = kFormatName;
    root["version"] = kFormatVersion;
    root["options"] = {{"reset", project.options.reset},
                       {"play", project.options.play},
                       {"gain", project.options.gain}};
    Json slots = Json::array();
    for (const Slot& slot : project.filledSlots) {
        Json entry = Json::object();
        const std::string key = slot.isBankSound() ? "bank" : "file";
        const std::string path = pathToWrite(slot.file, folder);
        // A path that is not UTF-8 would make the strict dump at the end throw. It is therefore
        // dumped once with replacement characters and parsed back into a valid string, and the
        // exact bytes go beside it for pathIn to prefer.
        if (isValidUtf8(path)) {
            entry[key] = path;
        } else {
            // For people, each byte that is not UTF-8 as U+FFFD; for reading, the bytes.
            entry[key] =
                Json::parse(Json(path).dump(-1, ' ', false, Json::error_handler_t::replace));
            entry[key + "_bytes"] = hexOf(path);
        }
        if (slot.isBankSound()) {
            entry["sound"] = slot.bankSound;
            // Both keys or neither, because fingerprintIn refuses one without the other.
            if (slot.fingerprint) {
                entry["frames"] = slot.fingerprint->frames;
                entry["digest"] = slot.fingerprint->digest;
            }
        }
        const shaping::SoundEdits& edits = slot.edits;
        // The start is written whenever there is any trim: 0 to 500 gives both keys, 200 to the
        // sound's end gives "start" alone, and an untrimmed sound gives neither.
        if (edits.trimStart != 0 || edits.trimEnd != shaping::kSoundEnd) {
            entry["start"] = edits.trimStart;
        }
        if (edits.trimEnd != shaping::kSoundEnd) {
            entry["end"] = edits.trimEnd;
        }
        if (edits.isRemoveDc) {
            entry["remove_dc"] = true;
        }
        // Left out only at exactly 1.0, the value slotOf assumes for a missing key.
        if (edits.stretch != 1.0) {
            entry["stretch"] = numberOf(edits.stretch);
        }
        // The key's presence carries the kind of level, so 0 dB is written too; leaving it out
        // would read back as no level set.
        if (edits.level == shaping::Level::Gain) {
            entry["gain_db"] = edits.levelDb;
        } else if (edits.level == shaping::Level::Normalize) {
            entry["normalize_dbfs"] = edits.levelDb;
        }
        if (edits.fadeInMs != 0.0) {
            entry["fade_in_ms"] = numberOf(edits.fadeInMs);
        }
        if (edits.fadeOutMs != 0.0) {
            entry["fade_out_ms"] = numberOf(edits.fadeOutMs);
        }
        if (slot.noRoom) {
            entry["no_room"] = true;
        }
        slots.push_back(std::move(entry));
    }
    root["slots"] = std::move(slots);
    return root.dump(2) + "\n";
}

// The project's path is not opened here; it only locates relative slot paths and names the project
// in errors.
Project parseProject(std::string_view text, const std::string& projectPath) {
    return Reader(projectPath).read(text);
}

Project readProject(const std::string& path) {
    // The limit, 4 × 1,048,576 = 4,194,304 bytes, is given to the read itself, ahead of any
    // parsing.
    const std::vector<std::uint8_t> bytes =
        readWholeFile(path, kMaxProjectBytes, ErrorKind::NotProject, "project");
    return parseProject(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        path);
}

void saveProject(const std::string& path, const Project& project) {
    // The whole text is made before the file is touched, so an exception while making it leaves an
    // existing project as it was.
    const std::string text = projectText(project, path);
    saveFileAtomically(path,
                       std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool trimFits(const shaping::SoundEdits& edits, std::int64_t frames) {
    // For 1,000 frames and no set end, a start of 999 fits and 1,000 does not; a set end fits up
    // to 1,000. With a set end the start is not looked at, which relies on start lying before end,
    // as slotOf ensures.
    return edits.trimEnd == shaping::kSoundEnd ? edits.trimStart < frames : edits.trimEnd <= frames;
}

// Does nothing when the trim fits. The slot index is printed as given, so pass it counted from 0
// to match the messages from Reader.
void checkTrimFits(const Slot& slot, std::int64_t frames, const std::string& projectPath,
                   std::size_t slotIndex) {
    if (!trimFits(slot.edits, frames)) {
        throw Error(ErrorKind::TrimPastEnd, projectPath + ": slot " + std::to_string(slotIndex) +
                                                ": the trim reaches past the sound's end (" +
                                                std::to_string(frames) + " frames)");
    }
}

} // namespace zelk::project
