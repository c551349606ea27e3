#pragma once

#include "audio/sound.hpp"
#include "error.hpp"

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

namespace zelk {

/// True when the final component of `path` ends in exactly ".wav" or ".WAV" and something
/// other than dots stands before that extension (".wav" alone has no extension).
bool hasWavExtension(std::string_view path);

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

/// The intake's file check: the extension rule, a header probe that refuses a file far too
/// long without decoding it, then a full decode with loadWorkingSound. Diagnostic lines (the
/// decoder's text, "ERROR:Frame number is too big.") go to `diag`.
/// When `decoded` is given and the file passes, the converted sound is moved into it for a
/// caller that uses it at once; otherwise it is released before the call returns.
CheckResult checkFile(const std::string& path, std::ostream& diag, Sound* decoded = nullptr);

/// What a drop or a build does with one checked file, in the order the tests are made.
enum class Refusal { None, Err, ErrMany, ErrBig };

/// Decides a checked file against the slots already taken: the check first, then the number
/// of files, then the total length (a total of exactly FRAME_NUM_MAX passes).
Refusal admissionOf(const CheckResult& result, int file_total_number, std::int64_t file_total_size);

} // namespace zelk
