// `build`: sound files and banks in, one sample-bank MIDI file out. Every input passes the
// window's intake checks first, so the command line accepts exactly the banks the window would
// export: a sound file is checked and decoded, a bank (any other name) brings all its sounds or
// none, and those travel unchanged, codes as read. A project brings its slots, their edits and
// its options instead.
#include "build_inputs.hpp"
#include "build_shaping.hpp"
#include "cli_output.hpp"
#include "commands.hpp"
#include "error.hpp"
#include "help_footer.hpp"
#include "project/project_file.hpp"
#include "project_inputs.hpp"

#include <iostream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace zelk::cli {
namespace {

struct BuildOptions {
    std::vector<std::string> inputs;
    std::string output;
    bool noReset = false;
    bool noPlay = false;
    bool noGain = false;
    bool verbose = false;
    bool json = false;
    ShapingOptions shaping;
};

/// Swallows the diagnostic lines when --verbose is not given.
class NullBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
};

/// The bank a project describes; the options given here turn the project's own off.
int runProjectBuild(const BuildOptions& options, const CoreFunctions& core, std::ostream& diag) {
    const std::string& path = options.inputs.front();
    project::Project project;
    try {
        project = project::readProject(path);
    } catch (const Error& e) {
        printError(e.what());
        return kExitFailure;
    }
    CheckedInputs checked = checkProject(project, path, core, diag);
    if (!checked.refusals.empty()) {
        for (const std::string& line : checked.refusals) {
            printError(line);
        }
        return kExitFailure;
    }
    const BankOptions bankOptions{project.options.reset && !options.noReset,
                                  project.options.play && !options.noPlay,
                                  project.options.gain && !options.noGain};
    return writeCheckedBank(options.output, std::move(checked), bankOptions, options.json, diag);
}

int runBuild(const BuildOptions& options, const CoreFunctions& core) {
    if (const std::string mistake = snapZeroMistake(options.shaping); !mistake.empty()) {
        printError(mistake);
        return kExitUsage;
    }
    NullBuffer nullBuffer;
    std::ostream silent(&nullBuffer);
    // Standard output carries the table alone; the diagnostic lines go with the errors.
    std::ostream& diag = options.verbose ? std::cerr : silent;

    if (options.inputs.size() == 1 && project::isProjectPath(options.inputs.front())) {
        if (shapingOf(options.shaping).isAny()) {
            printError("a project's sounds carry their own edits; the shaping options cannot be "
                       "given with a project");
            return kExitUsage;
        }
        return runProjectBuild(options, core, diag);
    }
    for (const std::string& input : options.inputs) {
        if (project::isProjectPath(input)) {
            printError(input + ": a project must be the only input of build");
            return kExitUsage;
        }
    }

    // An output that is one of the sound inputs is refused by exportBank, the window's own save
    // step, before any sound is read for the bank.
    CheckedInputs checked = checkInputs(options.inputs, core, shapingOf(options.shaping), diag);
    if (!checked.refusals.empty()) {
        for (const std::string& line : checked.refusals) {
            printError(line);
        }
        return kExitFailure;
    }
    return writeCheckedBank(options.output, std::move(checked),
                            {!options.noReset, !options.noPlay, !options.noGain}, options.json,
                            diag);
}

} // namespace

void addBuildCommand(CLI::App& app, int& status, const CoreFunctions& core) {
    auto options = std::make_shared<BuildOptions>();
    CLI::App* build = app.add_subcommand(
        "build", "Check the sound files and banks as the window does and write them as one "
                 "sample bank");
    build->add_flag("--no-reset", options->noReset, "Leave out the reset message");
    build->add_flag("--no-play", options->noPlay, "Leave out the commands that play each sound");
    build->add_flag("--no-gain", options->noGain, "Keep the level (no lowering by 5 dB)");
    build->add_flag("--verbose", options->verbose, "Print the diagnostic lines on standard error");
    build->add_flag("--json", options->json, "Print the table of sounds as one JSON object");
    build->add_option("-o,--output", options->output, "The MIDI file to write")
        ->required()
        ->type_name("OUT.mid");
    build
        ->add_option("inputs", options->inputs,
                     "Sound files and banks (all their sounds), in sound-number order; or one "
                     "project, whose options --no-reset, --no-play and --no-gain turn off")
        ->required()
        ->type_name(soundFilesHint() + "|IN.mid|PROJECT.zsc");
    addShapingOptions(*build, options->shaping);
    build->callback([options, &status, core] { status = runBuild(*options, core); });
}

} // namespace zelk::cli
