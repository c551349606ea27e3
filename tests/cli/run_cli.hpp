// Runs the real zelksampleconv-cli executable, as a user would, and captures what it prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelktest {

/// What the tool writes before every message on standard error.
inline constexpr const char* kErrorPrefix = "zelksampleconv-cli: error: ";

// The documented exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct CliRun {
    int exitCode = -1; ///< the exit status, or 128 + the signal number when a signal ended it
    std::string out;   ///< all of standard output
    std::string err;   ///< all of standard error
};

struct CliLimits {
    /// RLIMIT_FSIZE of the child process in bytes, to make writes fail part-way.
    std::optional<unsigned long> fileSizeBytes;
    /// The run is ended by SIGALRM (exit code 128 + 14) after this long: far beyond what any
    /// run takes, so only a hang reaches it.
    unsigned watchdogSeconds = 120;
};

/// The exit code of a run that the watchdog ended.
inline constexpr int kExitHung = 128 + 14;

/// Runs the CLI built alongside the tests with `args` (without the program name), standard
/// input from /dev/null.
CliRun runCli(const std::vector<std::string>& args, const CliLimits& limits = {});

/// `head` followed by `tail`: argument lists made of fixed words and a list of inputs.
std::vector<std::string> concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail);

/// The lines of `text`, without their line ends; a last line without one counts too.
std::vector<std::string> linesOf(const std::string& text);

} // namespace zelktest
