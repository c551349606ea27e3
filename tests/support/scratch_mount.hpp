// Small tmpfs mounts for fault tests: a read-only folder that even root cannot write to, and a
// folder whose disk is full after a few KiB. They live in a mount namespace of the test process
// alone, so nothing outside the test sees them, and they need root (CAP_SYS_ADMIN).
#pragma once

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace zelktest {

/// Moves the test process (and the programs it starts) into a mount namespace of its own.
/// Returns an empty text on success, else why the mounts cannot be made here.
inline std::string enterPrivateMountNamespace() {
    static const std::string why = []() -> std::string {
        if (::geteuid() != 0) {
            return "needs root to mount a scratch file system";
        }
        if (::unshare(CLONE_NEWNS) != 0) {
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        }
        // Without this, mounts made below would propagate back to the machine's namespace.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("making / private: ") + std::strerror(errno);
        }
        return {};
    }();
    return why;
}

/// A tmpfs mounted on an existing folder for the object's lifetime.
class ScratchMount {
  public:
    /// `options` as for mount(8), e.g. "size=16k". Check error() afterwards.
    ScratchMount(const std::string& folder, const std::string& options) : folder_(folder) {
        error_ = enterPrivateMountNamespace();
        if (error_.empty() && ::mount("zelktest", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                                      options.c_str()) != 0) {
            error_ = "mount tmpfs: " + std::string(std::strerror(errno));
        }
        mounted_ = error_.empty();
    }
    ~ScratchMount() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    /// Makes the mounted file system read-only from now on.
    bool makeReadOnly() {
        return mounted_ && ::mount("zelktest", folder_.c_str(), "tmpfs",
                                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

    /// Empty when mounted, else why not.
    const std::string& error() const { return error_; }

  private:
    std::string folder_;
    std::string error_;
    bool mounted_ = false;
};

} // namespace zelktest
