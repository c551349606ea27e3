// A private JACK server for a test: the dummy driver (no sound card needed), a name of its own so
// that tests never meet each other or a user's server, stopped by its process id.
#pragma once

#include <string>
#include <sys/types.h>

namespace zelktest {

class JackTestServer {
  public:
    static constexpr int kSampleRate = 48000;
    /// 5.3 ms. At 64 frames (1.3 ms) the dummy driver missed several periods a second on this
    /// busy two-core machine, even with real-time priority; at 256 none in minutes.
    static constexpr int kPeriodFrames = 256;

    /// How the server treats a client that stops answering.
    enum class Clients {
        /// Synchronous mode: no message lost on a busy machine, but a client that stops (SIGSTOP)
        /// holds the whole graph until it is thrown out.
        Synchronous,
        /// Asynchronous, with a 4 s client timeout: a client stopped for a second or two stays
        /// connected and carries on. Loses a message now and then on a busy machine, and takes
        /// as long as the timeout to stop.
        MayStall,
    };

    /// Starts jackd and waits (at most 10 s) until clients can connect; throws on failure. Makes
    /// it the default server of this process and of the processes it starts.
    explicit JackTestServer(Clients clients = Clients::Synchronous);
    /// Stops the server if it still runs.
    ~JackTestServer();
    JackTestServer(const JackTestServer&) = delete;
    JackTestServer& operator=(const JackTestServer&) = delete;

    const std::string& name() const { return name_; }
    /// SIGTERM, then waits for the server to end: a server killed hard leaves about 100 MB of
    /// shared memory behind. Removes the semaphores that clients of a dead server leave.
    void stop();
    bool running() const { return pid_ > 0; }
    /// The server's process, for a test that stops it for a while (SIGSTOP, SIGCONT).
    pid_t pid() const { return pid_; }

  private:
    std::string name_;
    std::string logPath_;
    pid_t pid_ = -1;
};

} // namespace zelktest
