// The subcommands of zelksampleconv-cli. Each adds itself to the parser; its callback runs the
// command and stores the process's exit status in `status`.
#pragma once

#include "intake/check_file.hpp"

#include <CLI/CLI.hpp>
#include <functional>
#include <iosfwd>
#include <string>

namespace zelk::cli {

enum ExitStatus : int {
    kExitOk = 0,
    kExitFailure = 1, ///< a refused input or a failed command; message on standard error
    kExitUsage = 2,   ///< wrong usage
};

/// The parts of the core that the commands call and that tests may replace.
struct CoreFunctions {
    /// The intake's check of one file (zelk::checkFile).
    std::function<CheckResult(const std::string& path, std::ostream& diag, Sound* decoded)>
        checkFile = [](const std::string& path, std::ostream& diag, Sound* decoded) {
            return zelk::checkFile(path, diag, decoded);
        };
};

void addBuildCommand(CLI::App& app, int& status, const CoreFunctions& core);
void addInfoCommand(CLI::App& app, int& status);
void addExtractCommand(CLI::App& app, int& status);
void addPortsCommand(CLI::App& app, int& status);
void addSendCommand(CLI::App& app, int& status);
void addProjectCommand(CLI::App& app, int& status, const CoreFunctions& core);

/// What `info` prints for the project file `path`: its options, its slots with their edits and
/// lengths, and the total length. Every slot whose sound is missing is named on standard error,
/// and the status is then a failure.
int runProjectInfo(const std::string& path, bool json);

} // namespace zelk::cli
