// A program started by a test that runs while the test does something else (sends it Ctrl+C,
// stops its server), with everything it prints kept and a bound on every wait.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zelktest {

class ChildProcess {
  public:
    /// Starts `program` with `args`, standard input from /dev/null.
    ChildProcess(const std::string& program, const std::vector<std::string>& args);
    /// Kills the program if it still runs: a test never leaves one behind.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void signal(int number);
    /// The exit status (128 + signal when a signal ended it), or nothing when the program still
    /// runs after `timeout`.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    /// Waits until standard output holds `text`, at most `timeout`.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout);
    std::string out() const;
    std::string err() const;

    struct Pipes;

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::shared_ptr<Pipes> pipes_;
};

} // namespace zelktest
