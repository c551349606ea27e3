/*
 * Judges whether a sound file or a bank may enter the list, without touching the list itself.
 * checkFile and checkBank turn a path into a result with either a frame count or a message and a
 * kind; they catch zelk::Error, so an unreadable file comes back as a value. The admissionOf
 * overloads then weigh such a result against the totals the caller passes in, and both leave the
 * limits to roomFor.
 */
#include "intake/check_file.hpp"

#include "audio/checked_sound_file.hpp"
#include "audio/sound_formats.hpp"
#include "error.hpp"
#include "limits.hpp"

#include <memory>
#include <utility>

namespace zelk {

bool hasWavExtension(std::string_view path) {
    // Compares addresses, so this holds only while soundFormatOfName points at the very object
    // wavFormat() refers to.
    return soundFormatOfName(path) == &wavFormat();
}

bool hasBankExtension(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The ending takes four characters, so a file named just ".mid" is not a bank name; neither is
    // mixed case such as ".Mid".
    return name.size() > 4 && (name.ends_with(".mid") || name.ends_with(".MID"));
}

namespace {

/// A file of another name that could not even be opened: missing, forbidden or a folder says
/// more than that it is no bank.
bool isFileOpeningKind(ErrorKind kind) {
    return kind == ErrorKind::NotFound || kind == ErrorKind::NoPermission ||
           kind == ErrorKind::NotRegularFile;
}

/// The header's length decides alone only where the format's header is exact: a huge
/// recording is refused before any sample is decoded.
bool headerSaysTooLong(const CheckedSoundFile& file) {
    return file.headerLengthIsExact() && file.headerWorkingFrames() > FRAME_NUM_MAX;
}

CheckResult refusedTooLong(const std::string& path, std::ostream& diag) {
    diag << "ERROR:Frame number is too big.\n";
    CheckResult result;
    result.status = CheckStatus::TooLong;
    result.message = path + ": longer than 50 seconds";
    result.kind = ErrorKind::TooLong;
    return result;
}

} // namespace

CheckResult checkFile(const std::string& path, std::ostream& diag, Sound* decoded,
                      const IntakeLoader& load) {
    CheckResult result;
    const SoundFormat* announced = soundFormatOfName(path);
    if (announced == nullptr) {
        result.status = CheckStatus::BadExtension;
        result.message = path + ": not named as a sound file (" + readableFormatsText() + ")";
        result.kind = ErrorKind::NotSoundFile;
        return result;
    }
    try {
        auto file = std::make_unique<CheckedSoundFile>(path, *announced);
        if (headerSaysTooLong(*file)) {
            return refusedTooLong(path, diag);
        }
        // Ownership of the open file goes to the loader here, so the header has to be examined
        // before this line and `file` not used after it.
        Sound sound = load.workingSoundOf(std::move(file));
        // The decoded length decides for every file the header let through.
        if (sound.frameCount() > FRAME_NUM_MAX) {
            return refusedTooLong(path, diag);
        }
        result.status = CheckStatus::Ok;
        // Taken before the sound may be moved out to the caller below.
        result.frames = sound.frameCount();
        if (decoded != nullptr) {
            *decoded = std::move(sound);
        }
        return result;
    } catch (const Error& e) {
        diag << e.what() << '\n';
        result.status = CheckStatus::Unreadable;
        result.message = e.what();
        result.kind = e.kind();
        return result;
    }
}

Refusal roomFor(std::int64_t count, std::int64_t frames, int file_total_number,
                std::int64_t file_total_size) {
    // The number is tested before the length, so an offer that breaks both limits is reported as
    // ErrMany. The sums are 64-bit because `count` and `frames` are.
    if (file_total_number + count > FILE_NUM_MAX) {
        return Refusal::ErrMany;
    }
    if (file_total_size + frames > FRAME_NUM_MAX) {
        return Refusal::ErrBig;
    }
    return Refusal::None;
}

Refusal admissionOf(const CheckResult& result, int file_total_number,
                    std::int64_t file_total_size) {
    if (!result.ok()) {
        return Refusal::Err;
    }
    return roomFor(1, result.frames, file_total_number, file_total_size);
}

BankCheck checkBank(const std::string& path) {
    BankCheck bank;
    try {
        bank.sounds = soundsOfBank(path);
    } catch (const Error& e) {
        if (hasBankExtension(path)) {
            bank.message = e.what();
            bank.kind = e.kind();
        } else {
            bank.message = path + ": neither a sound file nor a sample bank";
            // The general text replaces the reader's reason, but a kind that says the file could
            // not be opened is kept for the front-end.
            bank.kind = isFileOpeningKind(e.kind()) ? e.kind() : ErrorKind::NotSoundFile;
        }
        return bank;
    }
    bank.read = true;
    for (const SoundSource& sound : bank.sounds) {
        // The number of codes serves as the sound's length in frames. This dereferences `codes`,
        // so each sound from the reader has to carry them.
        bank.frames += static_cast<std::int64_t>(sound.codes->size());
    }
    return bank;
}

Refusal admissionOf(const BankCheck& bank, int file_total_number, std::int64_t file_total_size) {
    if (!bank.ok()) {
        return Refusal::Err;
    }
    return roomFor(static_cast<std::int64_t>(bank.sounds.size()), bank.frames, file_total_number,
                   file_total_size);
}

} // namespace zelk
