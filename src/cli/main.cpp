// placeholder: filled in by its owner
#include "commands.hpp"

int main(int argc, char** argv) {
    CLI::App app{"zelksampleconv-cli"};
    int status = zelk::cli::kExitOk;
    zelk::cli::addBuildCommand(app, status);
    zelk::cli::addInfoCommand(app, status);
    zelk::cli::addExtractCommand(app, status);
    CLI11_PARSE(app, argc, argv);
    return status;
}
