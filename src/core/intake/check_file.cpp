#include "intake/check_file.hpp"

#include "audio/wav_loader.hpp"
#include "error.hpp"
#include "limits.hpp"

#include <utility>

namespace zelk {

bool hasWavExtension(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    // A leading run of dots is part of the name, not an extension (".wav", "..wav").
    if (name.find_first_not_of('.') >= dot) {
        return false;
    }
    const std::string_view ext = name.substr(dot);
    return ext == ".wav" || ext == ".WAV";
}

CheckResult checkFile(const std::string& path, std::ostream& diag, Sound* decoded) {
    CheckResult result;
    if (!hasWavExtension(path)) {
        result.status = CheckStatus::BadExtension;
        result.message = path + ": not a .wav or .WAV file name";
        result.kind = ErrorKind::NotWav;
        return result;
    }
    static constexpr const char* kTooLong = "ERROR:Frame number is too big.";
    try {
        // The header tells the length before any sample is decoded, so a huge recording costs
        // nothing. The full decode below still decides for files that pass.
        if (probeWorkingFrameCount(path) > FRAME_NUM_MAX) {
            diag << kTooLong << '\n';
            result.status = CheckStatus::TooLong;
            result.message = path + ": longer than 50 seconds";
            result.kind = ErrorKind::TooLong;
            return result;
        }
        Sound sound = loadWorkingSound(path);
        if (sound.frameCount() > FRAME_NUM_MAX) {
            diag << kTooLong << '\n';
            result.status = CheckStatus::TooLong;
            result.message = path + ": longer than 50 seconds";
            result.kind = ErrorKind::TooLong;
            return result;
        }
        result.status = CheckStatus::Ok;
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

Refusal admissionOf(const CheckResult& result, int file_total_number,
                    std::int64_t file_total_size) {
    if (!result.ok()) {
        return Refusal::Err;
    }
    if (file_total_number >= FILE_NUM_MAX) {
        return Refusal::ErrMany;
    }
    if (file_total_size + result.frames > FRAME_NUM_MAX) {
        return Refusal::ErrBig;
    }
    return Refusal::None;
}

} // namespace zelk
