// What every subcommand prints the same way: the program's name and its error lines.
#pragma once

#include <string>

namespace zelk::cli {

inline constexpr const char* kProgramName = "zelksampleconv-cli";

/// "zelksampleconv-cli: error: <message>" on standard error.
void printError(const std::string& message);

/// "zelksampleconv-cli: warning: <message>" on standard error: something the user should know
/// about a command that goes on.
void printWarning(const std::string& message);

} // namespace zelk::cli
