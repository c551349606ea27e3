#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>

namespace zelk {

/// What kind of failure an Error is, so that a front-end can word it in its own language; the
/// text stays the English detail. Add a kind only when a user would act differently on it.
enum class ErrorKind {
    Other,             ///< anything not named below
    NotFound,          ///< the file or folder does not exist
    NoPermission,      ///< the system refused access to the file
    NotRegularFile,    ///< a folder, named pipe, device or socket where a file was expected
    NotWav,            ///< a file named as a WAV file whose content is not WAV
    NotSoundFile,      ///< named as neither a sound file nor a bank, and read as neither
    NotItsFormat,      ///< a sound file whose content is not the format its name announces
    FormatUnavailable, ///< a format this program's libsndfile was built without
    Unsupported,       ///< a sound file whose rate, channels or encoding cannot be converted
    Damaged,           ///< a file whose contents cannot be read as they claim to be
    TooLong,           ///< a sound longer than a whole bank may hold
    NotBank,           ///< a file that holds no sample bank this tool can read
    OutputIsInput,     ///< the output would replace one of its own input files
    CannotWrite,       ///< the output could not be written (disk full, no permission, ...)
    NotProject,        ///< not a project file, or one holding a value this tool cannot take
    ProjectTooNew,     ///< a project written by a newer version of this tool
    BankSoundChanged,  ///< a project's bank sound that is no longer the sound it was saved with
    TrimPastEnd,       ///< a project's trim that reaches past the end of its sound, found again
};

/// Every failure of the core library: the text says what went wrong in words a user can act
/// on, and names the file concerned.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
    Error(ErrorKind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

    ErrorKind kind() const { return kind_; }

  private:
    ErrorKind kind_ = ErrorKind::Other;
};

/// The kind of failure an errno value stands for.
inline ErrorKind errorKindOfErrno(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return ErrorKind::NotFound;
    case EPERM:
    case EACCES:
    case EROFS:
        return ErrorKind::NoPermission;
    default:
        return ErrorKind::Other;
    }
}

} // namespace zelk
