#pragma once

#include "audio/sound.hpp"
#include "error.hpp"
#include "intake/intake_loader.hpp"
#include "source/sound_source.hpp"

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

/// True when the final component of `path` ends in exactly ".wav" or ".WAV" and something
/// other than dots stands before that extension (".wav" alone has no extension).
bool hasWavExtension(std::string_view path);

/// True when the final component of `path` is longer than its ".mid" or ".MID" ending: the
/// name of a bank, whose reader's reason is worth showing when it turns out to be none.
bool hasBankExtension(std::string_view path);

enum class CheckStatus {
    Ok,
    BadExtension, ///< refused by name, without opening the file
    Unreadable,   ///< could not be read, decoded or converted
    TooLong,      ///< more than FRAME_NUM_MAX frames after conversion
};

struct CheckResult {
    CheckStatus status = CheckStatus::Unreadable;
    std::int64_t frames = 0; ///< frames of the working format, when Ok
    std::string message;     ///< why it was refused, naming the file; empty when Ok
    /// The kind of refusal, for a front-end that words it itself; Other when Ok.
    ErrorKind kind = ErrorKind::Other;

    bool ok() const { return status == CheckStatus::Ok; }
};

/// The intake's file check, in one pass over the file: the extension rule (hasSoundExtension),
/// then the file opened once as the format its name announces and its header checked
/// (CheckedSoundFile), a file far too long by an exact header refused without decoding, then
/// the working sound from `load` (decoded from the same open file by default; the window's
/// comes through its sound cache) and its length. Diagnostic lines (the decoder's text,
/// "ERROR:Frame number is too big.") go to `diag`. When `decoded` is given and the file passes,
/// the converted sound is moved into it for a caller that uses it at once; otherwise it is
/// released before the call returns.
CheckResult checkFile(const std::string& path, std::ostream& diag, Sound* decoded = nullptr,
                      const IntakeLoader& load = {});

/// What a drop or a build does with one checked file, in the order the tests are made.
enum class Refusal { None, Err, ErrMany, ErrBig };

/// Decides a checked file against the slots already taken: the check first, then the number
/// of files, then the total length (a total of exactly FRAME_NUM_MAX passes).
Refusal admissionOf(const CheckResult& result, int file_total_number, std::int64_t file_total_size);

/// Whether `count` more sounds of `frames` frames in all fit beside `file_total_number` sounds of
/// `file_total_size` frames: ErrMany past FILE_NUM_MAX sounds, else ErrBig past FRAME_NUM_MAX
/// frames (exactly FRAME_NUM_MAX fits), else None. The one rule for a WAV file and a bank.
Refusal roomFor(std::int64_t count, std::int64_t frames, int file_total_number,
                std::int64_t file_total_size);

/// A bank offered as a whole: all its sounds, or why it is none.
struct BankCheck {
    std::vector<SoundSource> sounds;
    std::int64_t frames = 0; ///< of all its sounds
    /// Why it was refused, naming the file; empty when it was read. A file named as a bank
    /// (hasBankExtension) gets the reader's reason, any other the text that it is neither.
    std::string message;
    ErrorKind kind = ErrorKind::Other;
    bool read = false;

    bool ok() const { return read; }
};

/// Reads the file at `path` as a bank for the intake, as offerBank and the command line's
/// build take it.
BankCheck checkBank(const std::string& path);

/// Decides a checked bank against the slots already taken, all its sounds together: Err when
/// it could not be read, then as roomFor.
Refusal admissionOf(const BankCheck& bank, int file_total_number, std::int64_t file_total_size);

} // namespace zelk
