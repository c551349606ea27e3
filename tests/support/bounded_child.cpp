/*
 * Runs a function in a forked child and brings its string back through a pipe, so that a crash or
 * hang there becomes a result instead of ending the test program. An alarm set in the child bounds
 * its run time.
 */
#include "bounded_child.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelktest {

ChildResult runInChild(const std::function<std::string()>& work, unsigned watchdogSeconds) {
    ChildResult result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.text = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.text = std::string("fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(watchdogSeconds);
        std::string text;
        try {
            text = work();
        } catch (const std::exception& e) {
            text = std::string("exception: ") + e.what();
        }
        // write may take only part of the text, so the loop carries on from what was accepted.
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) {
                ::_exit(3);
            }
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    // Reads to end of file before waiting for the child: a text larger than the pipe's buffer
    // would otherwise block the child in write while the parent waits for its exit.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The text counts only after exit code 0; whatever arrived from a child that failed midway is
    // dropped.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.finished = true;
        result.text = text;
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        result.text = "hung: stopped by the watchdog";
    } else {
        result.text = "the child failed (status " + std::to_string(status) + ")";
    }
    return result;
}

} // namespace zelktest
