/*
 * Builds one example of each kind of non-regular file under a folder, and returns the list that
 * pairs each path with the refusal expected for it. The paths are worked out first, then the files
 * are made from them; the first failing call throws and leaves behind what was already made.
 */
#include "special_files.hpp"

#include <cstring>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zelktest {
namespace {

void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("makeSpecialFiles: " + what + ": " + std::strerror(errno));
    }
}

void bindSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that the terminating zero copied below fits as well.
    check(path.size() < sizeof address.sun_path, "socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(fd >= 0, "socket");
    check(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
          "bind " + path);
}

} // namespace

std::vector<SpecialFile> makeSpecialFiles(const std::string& folder, const std::string& suffix) {
    const auto at = [&](const char* name) { return folder + "/" + name + suffix; };
    // The calls below pick entries by position, so the order here must match them.
    std::vector<SpecialFile> files = {
        {"fifo", at("pipe"), "it is a named pipe (FIFO), not a regular file"},
        {"symlink_to_fifo", at("link_to_pipe"), "it is a named pipe (FIFO), not a regular file"},
        {"char_device", at("zero"), "it is a device, not a regular file"},
        {"folder", at("folder"), "it is a folder"},
        {"socket", at("socket"), "it is a socket, not a regular file"},
    };
    // Fails if the name is taken, so each folder and suffix pair works only once.
    check(::mkfifo(files[0].path.c_str(), 0644) == 0, "mkfifo");
    check(::symlink(files[0].path.c_str(), files[1].path.c_str()) == 0, "symlink");
    check(::symlink("/dev/zero", files[2].path.c_str()) == 0, "symlink to /dev/zero");
    check(::mkdir(files[3].path.c_str(), 0755) == 0, "mkdir");
    bindSocket(files[4].path);
    return files;
}

} // namespace zelktest
