#include "sound_input.hpp"

#include "audio/sound_loader.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "limits.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zelk::fuzz {

namespace {

/// The loader opens files by name, so every input goes to one file in memory (tmpfs). A name
/// with another extension replaces the previous file, and the last one goes at exit.
class InputFile {
  public:
    ~InputFile() { remove(); }

    const std::string& write(const std::uint8_t* data, std::size_t size,
                             std::string_view extension) {
        std::string path = base() + (extension.empty() ? "" : ".") + std::string(extension);
        if (path != path_) {
            remove();
            path_ = std::move(path);
        }
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
        return path_;
    }

  private:
    static const std::string& base() {
        static const std::string path = [] {
            const char* dir = std::getenv("ZELK_FUZZ_TMP");
            return std::string(dir != nullptr ? dir : "/dev/shm") + "/zelk-fuzz-" +
                   std::to_string(::getpid());
        }();
        return path;
    }

    void remove() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    std::string path_;
};

} // namespace

void checkAndLoadAsSoundFile(const std::uint8_t* data, std::size_t size,
                             std::string_view extension) {
    static InputFile file;
    const std::string& path = file.write(data, size, extension);

    std::ostringstream diag;
    const CheckResult checked = checkFile(path, diag);
    if (checked.ok() && (checked.frames < 0 || checked.frames > FRAME_NUM_MAX)) {
        std::abort(); // the check let through a length the slots cannot hold
    }

    try {
        const Sound sound = loadWorkingSound(path);
        // Intake and export must agree on the length of an unchanged file.
        if (checked.ok() && sound.frameCount() != checked.frames) {
            std::abort();
        }
    } catch (const Error&) {
        if (checked.ok()) {
            std::abort(); // accepted at intake, refused at export: same routine, same file
        }
    }
}

} // namespace zelk::fuzz
