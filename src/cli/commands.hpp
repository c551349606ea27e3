// The subcommands of zelksampleconv-cli. Each adds itself to the parser; its callback runs the
// command and stores the process's exit status in `status`.
#pragma once

#include <CLI/CLI.hpp>

namespace zelk::cli {

enum ExitStatus : int {
    kExitOk = 0,
    kExitFailure = 1, ///< a refused input or a failed command; message on standard error
    kExitUsage = 2,   ///< wrong usage
};

void addBuildCommand(CLI::App& app, int& status);
void addInfoCommand(CLI::App& app, int& status);
void addExtractCommand(CLI::App& app, int& status);
void addPortsCommand(CLI::App& app, int& status);
void addSendCommand(CLI::App& app, int& status);

} // namespace zelk::cli
