/*
 * Puts the program's name and the severity before each message, on standard error, not standard
 * output.
 */
#include "cli_output.hpp"

#include <iostream>

namespace zelk::cli {

void printError(const std::string& message) {
    std::cerr << kProgramName << ": error: " << message << '\n';
}

void printWarning(const std::string& message) {
    std::cerr << kProgramName << ": warning: " << message << '\n';
}

} // namespace zelk::cli
