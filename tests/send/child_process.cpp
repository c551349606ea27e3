/*
 * Runs a program by fork and exec with its two outputs on pipes. A reader thread collects both
 * until they close, under a mutex that the output getters share, while the calling thread polls
 * for the exit. A set status means that the process has been reaped: from then on its number is
 * neither signalled nor waited for, as the system may give it to another process.
 */
#include "child_process.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zelktest {

using Clock = std::chrono::steady_clock;

// The thread works through a plain pointer to this struct, so it has to be joined before the
// struct goes away.
struct ChildProcess::Pipes {
    std::mutex mutex;
    std::string out;
    std::string err;
    std::thread reader;

    // Both pipes read together, so that a child filling one of them never blocks.
    void read(int outFd, int errFd) {
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        int open = 2;
        while (open > 0) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            for (int i = 0; i < 2; ++i) {
                // A hang-up counts as an event too: read then gives what is left and at last 0,
                // which closes this end.
                if (fds[i].fd < 0 || fds[i].revents == 0) {
                    continue;
                }
                char buffer[4096];
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    // Held only for the append, so output can be looked at while the program runs.
                    const std::lock_guard lock(mutex);
                    (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    ::close(fds[i].fd);
                    // poll skips negative descriptors, so the other pipe is still read alone.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args)
    : pipes_(std::make_shared<Pipes>()) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the pipe ends themselves out of the program; the copies dup2 makes on 1
    // and 2 do not carry the flag and survive.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("ChildProcess: pipe failed");
    }
    // Built before the fork, so that the child need not allocate: another thread may have held the
    // allocator's lock at that moment.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("ChildProcess: fork failed");
    }
    // `_exit` leaves the parent's exit handlers and unwritten buffers, copied by the fork, alone.
    if (pid_ == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(outPipe[1], 1) < 0 ||
            ::dup2(errPipe[1], 2) < 0) {
            ::_exit(127);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent's write ends must be closed: with one open, the reader would never see the end of
    // the output.
    pipes_->reader =
        std::thread([pipes = pipes_.get(), o = outPipe[0], e = errPipe[0]] { pipes->read(o, e); });
}

ChildProcess::~ChildProcess() {
    if (!status_) {
        ::kill(pid_, SIGKILL);
        // Reaps the killed process, so that no zombie stays.
        wait(std::chrono::seconds(10));
    }
    if (pipes_->reader.joinable()) {
        pipes_->reader.join();
    }
}

void ChildProcess::signal(int number) {
    if (!status_) {
        ::kill(pid_, number);
    }
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    while (!status_) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A program ended by SIGKILL, number 9, gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        // Checked after waitpid, so even a timeout of 0 looks once.
        if (Clock::now() >= until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The program has ended: what it printed is complete once the pipes are closed.
    if (pipes_->reader.joinable()) {
        pipes_->reader.join();
    }
    return status_;
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    while (Clock::now() < until) {
        // Searches everything printed since the start, so text that came before the call counts.
        if (out().find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string ChildProcess::out() const {
    const std::lock_guard lock(pipes_->mutex);
    return pipes_->out;
}

std::string ChildProcess::err() const {
    const std::lock_guard lock(pipes_->mutex);
    return pipes_->err;
}

} // namespace zelktest
