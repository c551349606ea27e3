// zelksampleconv-cli: arguments -> core -> exit status. Each subcommand lives in its own file.
#include "commands.hpp"
#include "limits.hpp"

#include <csignal>
#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr const char* kProgramName = "zelksampleconv-cli";

// CLI11's own text, in the same "program: error:" form as every other failure of the tool.
std::string usageFailure(const CLI::App* app, const CLI::Error& e) {
    return std::string(kProgramName) + ": error: " + CLI::FailureMessage::simple(app, e);
}

int run(int argc, char** argv) {
    CLI::App app{"Registers WAV files as sampled sounds for the ZelkSynth mini: writes one "
                 "Standard MIDI File that carries every sound.",
                 kProgramName};
    app.set_version_flag("--version", zelk::VER_STRINGS);
    app.failure_message(usageFailure);

    int status = zelk::cli::kExitOk;
    zelk::cli::addBuildCommand(app, status);
    zelk::cli::addInfoCommand(app, status);
    zelk::cli::addExtractCommand(app, status);
    zelk::cli::addPortsCommand(app, status);
    zelk::cli::addSendCommand(app, status);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end parsing with exit code 0; everything else is wrong usage.
        return app.exit(e) == 0 ? zelk::cli::kExitOk : zelk::cli::kExitUsage;
    }
    if (app.get_subcommands().empty()) {
        std::cerr << app.help();
        return zelk::cli::kExitUsage;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) must surface as a write error, which the encoder reports
    // and cleans up after, instead of a signal that kills the process mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        // The commands report their own failures; this is the last line of defence against an
        // unexpected one (out of memory, say) ending in std::terminate.
        std::cerr << kProgramName << ": error: " << e.what() << '\n';
        return zelk::cli::kExitFailure;
    }
}
