// zelksampleconv-cli: arguments -> core -> exit status. Each subcommand lives in its own file.
#include "run_command_line.hpp"

#include <csignal>

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) must surface as a write error, which the encoder reports
    // and cleans up after, instead of a signal that kills the process mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    return zelk::cli::runCommandLine(argc, argv);
}
