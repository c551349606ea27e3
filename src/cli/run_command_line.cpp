#include "run_command_line.hpp"

#include "about/version_text.hpp"
#include "build_shaping.hpp"
#include "cli_output.hpp"
#include "help_footer.hpp"
#include "limits.hpp"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace zelk::cli {
namespace {

// CLI11's own text, in the same "program: error:" form as every other failure of the tool.
// Without a subcommand the help follows, so that the user sees which commands there are.
std::string usageFailure(const CLI::App* app, const CLI::Error& e) {
    const std::string prefix = std::string(kProgramName) + ": error: ";
    if (app->get_parent() == nullptr && app->get_subcommands().empty()) {
        return prefix + e.what() + "\n\n" + app->help();
    }
    return prefix + CLI::FailureMessage::simple(app, e);
}

// The command the first word names, when it names none: "bild" would otherwise meet CLI11's
// "A subcommand is required", which does not say that the word was read at all.
std::string unknownCommandMistake(const CLI::App& app, const std::vector<std::string>& args) {
    if (args.empty() || args.front().empty() || args.front().front() == '-') {
        return {};
    }
    std::string names;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (command->check_name(args.front())) {
            return {};
        }
        names += (names.empty() ? "" : ", ") + command->get_name();
    }
    return "unknown command '" + args.front() + "' (the commands: " + names + ")";
}

int parseAndRun(int argc, char** argv, const CoreFunctions& core) {
    CLI::App app{"Registers sound files as sampled sounds for the ZelkSynth mini: writes one "
                 "Standard MIDI File that carries every sound.",
                 kProgramName};
    app.set_version_flag("--version", zelk::versionAndLicenceText());
    app.failure_message(usageFailure);
    app.require_subcommand(1);

    int status = kExitOk;
    addBuildCommand(app, status, core);
    addProjectCommand(app, status, core);
    addInfoCommand(app, status);
    addExtractCommand(app, status);
    addPortsCommand(app, status);
    addSendCommand(app, status);
    app.footer(helpFooter());

    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    for (const std::string& mistake :
         {unknownCommandMistake(app, args), separatedValueMistake(args)}) {
        if (!mistake.empty()) {
            printError(mistake);
            return kExitUsage;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end parsing with exit code 0; everything else is wrong usage.
        return app.exit(e) == 0 ? kExitOk : kExitUsage;
    }
    return status;
}

} // namespace

int runCommandLine(int argc, char** argv, const CoreFunctions& core) {
    // The commands report their own failures; these are for the unexpected ones, from any
    // thread a command ran, which would otherwise end in std::terminate.
    try {
        return parseAndRun(argc, argv, core);
    } catch (const std::bad_alloc&) {
        printError("out of memory");
    } catch (const std::exception& e) {
        printError(e.what());
    }
    return kExitFailure;
}

} // namespace zelk::cli
