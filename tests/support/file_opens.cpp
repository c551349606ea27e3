/*
 * Counts the openings of one file through a non-blocking inotify descriptor, and separately
 * searches this process's descriptor table for a path. The constructor sets the watch; from then
 * on the kernel queues events until sinceLastAsked drains them, so each call starts where the last
 * one stopped.
 */
#include "file_opens.hpp"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>

namespace zelktest {

FileOpens::FileOpens(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE) < 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        if (fd_ >= 0) {
            ::close(fd_);
        }
        throw std::system_error(error, std::generic_category(), "inotify on " + path);
    }
}

FileOpens::~FileOpens() {
    ::close(fd_);
}

int FileOpens::sinceLastAsked() {
    int opens = 0;
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        // The queue is empty: without IN_NONBLOCK, read would wait here for the next event.
        if (got < 0 && errno == EAGAIN) {
            return opens;
        }
        if (got <= 0) {
            throw std::runtime_error(std::string("reading inotify events: ") +
                                     std::strerror(errno));
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Lost events would make the count too low, so no number is returned.
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                throw std::runtime_error("inotify dropped events");
            }
            if ((event->mask & IN_OPEN) != 0) {
                ++opens;
            }
            // Records vary in length: event->len bytes of name follow the fixed part.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

bool isOpenInThisProcess(const std::string& path) {
    // The links in /proc/self/fd hold resolved paths, so `path` must be resolved too; canonical
    // throws when it does not exist.
    const std::filesystem::path wanted = std::filesystem::canonical(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target == wanted) {
            return true;
        }
    }
    return false;
}

} // namespace zelktest
