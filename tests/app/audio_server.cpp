#include "audio_server.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zelktest {

namespace {

using namespace std::chrono_literals;

/// Starts `argv` with its output in `logPath`; the child dies with this process, so that a
/// crashed test leaves no server behind.
pid_t spawn(const std::vector<std::string>& argv, const std::string& logPath) {
    // Everything the child needs is made before the fork: this process has threads (Qt's,
    // the audio library's), and only async-signal-safe calls are allowed in the child.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const char* log = logPath.c_str();
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int out = ::open(log, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::close(out);
    }
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
    }
    ::execvp(args[0], args.data());
    ::_exit(127);
}

/// Waits for `pid` to end, at most `limit`; returns its exit status, or -1 when it still runs.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 && errno != EINTR) {
            return -2;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
}

void stop(pid_t pid, int signal) {
    ::kill(pid, signal);
    if (waitFor(pid, 5s) == -1) {
        ::kill(pid, SIGKILL);
        waitFor(pid, 5s);
    }
}

/// Runs a short command to its end (at most 5 s) with its output in `outPath`.
int run(const std::vector<std::string>& argv, const std::string& outPath) {
    const pid_t pid = spawn(argv, outPath);
    const int status = waitFor(pid, 5s);
    if (status == -1) {
        stop(pid, SIGKILL);
    }
    return status;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Polls `ready` every 50 ms for at most 10 s.
template <typename Ready> bool waitUntil(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::string scratchFile(const char* name) {
    return std::string(std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "/tmp") +
           "/" + name;
}

} // namespace

void useAudioServerIn(const std::string& dir) {
    const std::string run = dir + "/run";
    const std::string home = dir + "/home";
    ::mkdir(run.c_str(), 0700);
    ::mkdir(home.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    // Named outright, or a client also tries a system-wide socket.
    ::setenv("PULSE_SERVER", ("unix:" + run + "/pulse/native").c_str(), 1);
}

AudioServer::AudioServer() {
    useAudioServerIn(dir_.path());
    pid_ = spawn({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                  std::string("--load=module-null-sink sink_name=") + kSink +
                      " rate=24000 channels=1 format=s16le norewinds=1",
                  "--load=module-native-protocol-unix"},
                 dir_.file("server.log"));
    const bool answers = waitUntil([&] {
        if (waitFor(pid_, 0ms) != -1) {
            return true; // ended: no point waiting
        }
        return run({"pactl", "info"}, dir_.file("pactl.log")) == 0;
    });
    if (!answers || waitFor(pid_, 0ms) != -1) {
        failure_ = "the audio server did not start: " + readText(dir_.file("server.log"));
        if (pid_ > 0) {
            stop(pid_, SIGKILL);
        }
        pid_ = -1;
    }
}

AudioServer::~AudioServer() {
    if (pid_ > 0) {
        stop(pid_, SIGTERM);
    }
}

void AudioServer::kill() {
    if (pid_ > 0) {
        stop(pid_, SIGKILL);
        pid_ = -1;
    }
}

MonitorRecorder::MonitorRecorder(const std::string& rawPath) : rawPath_(rawPath) {
    pid_ = spawn({"parecord", std::string("--device=") + AudioServer::kSink + ".monitor",
                  "--rate=24000", "--channels=1", "--format=s16le", "--raw", rawPath_},
                 rawPath_ + ".log");
    // Recording starts when the server lists the stream; only then may playback begin.
    const std::string list = scratchFile("source-outputs.txt");
    ready_ = waitUntil([&] {
        return run({"pactl", "list", "short", "source-outputs"}, list) == 0 &&
               !readText(list).empty();
    });
}

MonitorRecorder::~MonitorRecorder() {
    if (pid_ > 0) {
        stop(pid_, SIGKILL);
    }
}

std::vector<std::int16_t> MonitorRecorder::finish() {
    if (pid_ > 0) {
        stop(pid_, SIGINT);
        pid_ = -1;
    }
    std::ifstream in(rawPath_, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

std::int64_t findSamples(const std::vector<std::int16_t>& haystack,
                         const std::vector<std::int16_t>& needle) {
    if (needle.empty()) {
        return -1;
    }
    const auto at = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    return at == haystack.end() ? -1 : at - haystack.begin();
}

} // namespace zelktest
