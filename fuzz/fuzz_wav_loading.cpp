// Arbitrary bytes as a dropped WAV file: the intake's check (extension, header probe, full
// decode and conversion) and the loader the export uses must refuse or accept them with a
// zelk::Error at worst, never crash, hang or read out of bounds.
#include "audio/wav_loader.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "limits.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The loader opens files by name, so every input goes to one file in memory (tmpfs), named
// with the extension the intake insists on.
const std::string& inputPath() {
    static const std::string path = [] {
        const char* dir = std::getenv("ZELK_FUZZ_TMP");
        return std::string(dir != nullptr ? dir : "/dev/shm") + "/zelk-fuzz-" +
               std::to_string(::getpid()) + ".wav";
    }();
    return path;
}

void writeInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(inputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

struct RemoveInputAtExit {
    ~RemoveInputAtExit() { ::unlink(inputPath().c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RemoveInputAtExit cleanup;
    writeInput(data, size);

    std::ostringstream diag;
    const zelk::CheckResult checked = zelk::checkFile(inputPath(), diag);
    if (checked.ok() && (checked.frames < 0 || checked.frames > zelk::FRAME_NUM_MAX)) {
        std::abort(); // the check let through a length the slots cannot hold
    }

    try {
        const zelk::Sound sound = zelk::loadWorkingSound(inputPath());
        // Intake and export must agree on the length of an unchanged file.
        if (checked.ok() && sound.frameCount() != checked.frames) {
            std::abort();
        }
    } catch (const zelk::Error&) {
        if (checked.ok()) {
            std::abort(); // accepted at intake, refused at export: same routine, same file
        }
    }
    return 0;
}
