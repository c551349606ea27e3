// zelksampleconv-cli as a function: arguments in, exit status out. main() only calls it; tests
// call it too, with parts of the core replaced to make failures that real files cannot.
#pragma once

#include "commands.hpp"

namespace zelk::cli {

/// Parses `argv`, runs the subcommand and returns the process's exit status. Nothing escapes:
/// wrong usage gives kExitUsage, every failure (out of memory included) one error line and
/// kExitFailure.
int runCommandLine(int argc, char** argv, const CoreFunctions& core = {});

} // namespace zelk::cli
