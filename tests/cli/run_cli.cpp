/*
 * Runs the command-line program as a child process and returns its two output streams and its exit
 * code. The parent makes one pipe for each stream, forks, closes its copies of the write ends,
 * reads until both pipes end and only then collects the child's status. Failures in the parent
 * throw, while those in the child before exec can only show as exit code 127. Two small helpers
 * join argument lists and split output into lines.
 */
#include "run_cli.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef ZELK_CLI_PATH
#error "ZELK_CLI_PATH must name the zelksampleconv-cli executable"
#endif

namespace zelktest {
namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("runCli: ") + what + " failed");
}

// Only async-signal-safe calls between fork and exec: the argument vector is built before the
// fork, since allocating in the child of a threaded process can deadlock on the heap's lock.
[[noreturn]] void execChild(char* const* argv, const CliLimits& limits, int outFd, int errFd) {
    // Standard input is /dev/null, so a program that reads it meets the end at once. The copies
    // dup2 makes stay open across exec, while the close-on-exec originals do not.
    const int nullFd = open("/dev/null", O_RDONLY);
    if (nullFd < 0 || dup2(nullFd, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) {
        _exit(127);
    }
    if (limits.fileSizeBytes) {
        const rlimit limit{*limits.fileSizeBytes, *limits.fileSizeBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(127);
        }
    }
    // The alarm outlives exec: a run that hangs ends with SIGALRM instead of stalling the test.
    alarm(limits.watchdogSeconds);
    execv(ZELK_CLI_PATH, argv);
    _exit(127);
}

// Reads both pipes together, so that a child filling one of them never blocks forever.
void drain(int outFd, int errFd, CliRun& run) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int openPipes = 2;
    while (openPipes > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("poll");
        }
        for (int i = 0; i < 2; ++i) {
            // A closed pipe is marked with -1, which poll skips. Any event leads to a read, as a
            // hang-up may arrive without POLLIN.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // End of file or a real error closes the pipe; an interrupted read leaves it for
                // the next round.
                close(fds[i].fd);
                fds[i].fd = -1;
                --openPipes;
            }
        }
    }
}

} // namespace

CliRun runCli(const std::vector<std::string>& args, const CliLimits& limits) {
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    // The pointers lead into `args` itself, which outlives the fork; execv needs the null at the
    // end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(ZELK_CLI_PATH));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        execChild(argv.data(), limits, outPipe[1], errPipe[1]);
    }
    // While the parent held a write end, its reads would never meet the end of file and drain
    // would not return.
    close(outPipe[1]);
    close(errPipe[1]);

    CliRun run;
    // Reading comes before waitpid, since a child blocked on a full pipe would never exit.
    drain(outPipe[0], errPipe[0], run);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // Death by a signal is given the way a shell does: SIGALRM, 14 on Linux, becomes 142.
        run.exitCode = 128 + WTERMSIG(status);
    }
    return run;
}

std::vector<std::string> concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A final newline adds no empty line, but empty lines inside are kept: "a\n\nb" gives "a", "" and
// "b".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace zelktest
