/*
 * Runs jackd as a child process for as long as a JackTestServer object lives. The constructor puts
 * a fresh server name into the environment, forks, and polls with a short-lived probe client until
 * the server answers. The environment has to be set before both steps: the child inherits it, and
 * the probe looks for the default server named there. stop() ends and collects the child, then
 * clears what is left in /dev/shm; pid_ is positive only while there is a child to stop.
 */
#include "jack_test_server.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <jack/jack.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zelktest {

namespace {

using Clock = std::chrono::steady_clock;

void silent(const char*) {}

// JackNoStartServer keeps the probe from launching a server itself, so success means that one was
// already running.
bool serverAnswers() {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("zsc_probe", JackNoStartServer, &status);
    if (client == nullptr) {
        return false;
    }
    jack_client_close(client);
    return true;
}

/// Waits for `pid` to end, at most `timeout`; true when it has.
bool reap(pid_t pid, std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    while (Clock::now() < until) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, which counts as ended.
        if (done == pid || (done < 0 && errno == ECHILD)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

JackTestServer::JackTestServer(Clients clients) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at the same time, the counter the servers
    // within one: process 4100 gets zsctest_4100_0, then zsctest_4100_1.
    name_ = "zsctest_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    logPath_ = std::filesystem::temp_directory_path() / (name_ + ".log");
    ::setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    jack_set_error_function(silent);
    jack_set_info_function(silent);

    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("JackTestServer: fork failed");
    }
    if (pid_ == 0) {
        const int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_RDONLY);
        if (log < 0 || null < 0 || ::dup2(null, 0) < 0 || ::dup2(log, 1) < 0 ||
            ::dup2(log, 2) < 0) {
            ::_exit(127);
        }
        // -S: synchronous mode; asynchronous mode lost messages on a busy machine.
        const std::string rate = std::to_string(kSampleRate);
        const std::string period = std::to_string(kPeriodFrames);
        if (clients == Clients::Synchronous) {
            ::execlp("jackd", "jackd", "-S", "-n", name_.c_str(), "-d", "dummy", "-r", rate.c_str(),
                     "-p", period.c_str(), static_cast<char*>(nullptr));
        } else {
            ::execlp("jackd", "jackd", "-n", name_.c_str(), "-t", "4000", "-d", "dummy", "-r",
                     rate.c_str(), "-p", period.c_str(), static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!serverAnswers()) {
        int status = 0;
        // Catches a child that ended early, including exit code 127 when jackd could not be
        // executed, without waiting out the 10 s.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("JackTestServer: jackd ended at once; see " + logPath_);
        }
        if (Clock::now() > until) {
            // The destructor does not run when a constructor throws, so the child has to be
            // stopped here.
            stop();
            throw std::runtime_error("JackTestServer: jackd did not answer within 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

JackTestServer::~JackTestServer() {
    stop();
    std::error_code ignored;
    std::filesystem::remove(logPath_, ignored);
}

void JackTestServer::stop() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGTERM);
    if (!reap(pid_, std::chrono::seconds(10))) {
        ::kill(pid_, SIGKILL);
        // SIGKILL ends the process, but it stays a zombie until it is waited for.
        reap(pid_, std::chrono::seconds(5));
    }
    // Makes a second stop(), such as the destructor's after a test's own call, return at once.
    pid_ = -1;
    // Clients that never closed (a sender whose server died under it, for one) leave their
    // semaphores; the server's own shared memory carries its name too.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
        const std::string file = entry.path().filename().string();
        if (file.find("_" + name_ + "_") != std::string::npos ||
            file.find("jack_" + name_) != std::string::npos) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

} // namespace zelktest
