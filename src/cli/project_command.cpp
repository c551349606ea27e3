// `project`: sound files and banks in, a project file out: the same checks and edits as `build`,
// but what is saved is the list itself (which sound in which slot, its edits, the options), to
// be built later or opened in the window. Also what `info` says of a project.
#include "build_inputs.hpp"
#include "build_shaping.hpp"
#include "cli_output.hpp"
#include "commands.hpp"
#include "error.hpp"
#include "help_footer.hpp"
#include "intake/seconds_text.hpp"
#include "intake/slot_table.hpp"
#include "json_output.hpp"
#include "limits.hpp"
#include "loudness/momentary_loudness.hpp"
#include "project/project_file.hpp"
#include "project/slots_past_the_total.hpp"
#include "project_inputs.hpp"
#include "shaping/apply_edits.hpp"
#include "shaping/sound_edits.hpp"
#include "sound_table.hpp"
#include "source/sound_source.hpp"

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zelk::cli {
namespace {

// The three flags are negative, as on the command line; runProject inverts them for the project.
struct ProjectOptions {
    std::vector<std::string> inputs;
    std::string output;
    bool noReset = false;
    bool noPlay = false;
    bool noGain = false;
    ShapingOptions shaping;
};

int runProject(const ProjectOptions& options, const CoreFunctions& core) {
    // The mistakes that show in the arguments alone are looked for first, before any input is
    // checked, and give the usage status instead of the failure status.
    if (const std::string mistake = snapZeroMistake(options.shaping); !mistake.empty()) {
        printError(mistake);
        return kExitUsage;
    }
    if (!project::isProjectPath(options.output)) {
        printError(options.output + ": a project's name ends in .zsc");
        return kExitUsage;
    }
    for (const std::string& input : options.inputs) {
        if (project::isProjectPath(input)) {
            printError(input + ": a project cannot be an input of another project");
            return kExitUsage;
        }
    }
    std::ostringstream diag;
    const CheckedInputs checked =
        checkInputs(options.inputs, core, shapingOf(options.shaping), diag);
    // Every refusal is printed before giving up, so one run names all the refused inputs. No
    // project has been written at this point.
    if (!checked.refusals.empty()) {
        for (const std::string& line : checked.refusals) {
            printError(line);
        }
        return kExitFailure;
    }
    // The project stores what is on, the flags say what is off: --no-play alone gives {true,
    // false, true}.
    const project::Project made =
        project::projectOf(checked.sources, {!options.noReset, !options.noPlay, !options.noGain});
    SoundTable table({{"Path"}});
    for (std::size_t i = 0; i < checked.sources.size(); ++i) {
        const SoundSource& source = checked.sources[i];
        // A bank's sound is counted by its stored codes, one for each frame, and a file by its
        // working sound. Both are lengths before the edits; editedFrameCount then takes the edits
        // into account, so the table shows what a build would hold.
        const std::int64_t unedited = source.isBankSound()
                                          ? static_cast<std::int64_t>(source.codes->size())
                                          : checked.working[i].frameCount();
        table.addRow(static_cast<int>(i), shaping::editedFrameCount(unedited, source.edits),
                     {source.shownPath()});
    }
    // Saving comes before the table is printed, so that a failed write does not leave a listing
    // that looks like success.
    try {
        project::saveProject(options.output, made);
    } catch (const Error& e) {
        printError(e.what());
        return kExitFailure;
    }
    table.print(std::cout);
    return kExitOk;
}

// Joins the phrases with commas; edits that give no phrase yield an empty string.
std::string editsText(const shaping::SoundEdits& edits) {
    std::string text;
    for (const std::string& phrase : shaping::editsInWords(edits)) {
        text += (text.empty() ? "" : ", ") + phrase;
    }
    return text;
}

// Why a slot is kept out of the bank, by the window's causes; none for a slot that is in.
std::optional<SlotTable::Absence::Cause> absenceOf(const project::SlotCheck& check,
                                                   bool pastTheTotal) {
    // The slot's own refusal comes first: a slot that is both refused and past the total is
    // reported with the cause of its refusal, not as lacking room.
    if (!check.ok()) {
        return SlotTable::Absence::refused(check.refusal, check.kind).cause;
    }
    if (pastTheTotal) {
        return SlotTable::Absence::Cause::NoRoom;
    }
    return std::nullopt;
}

// What keeps a slot out of the bank, after its path in the table.
std::string stateMark(const std::optional<SlotTable::Absence::Cause>& absence) {
    // A slot that is in the bank gets no mark, so its row ends with its path and edits.
    if (!absence) {
        return "";
    }
    // Without a default label, a compiler can warn when a cause is added but not handled here.
    // Missing leaves the switch for the last return, which also gives any unlisted value a mark.
    switch (*absence) {
    case SlotTable::Absence::Cause::Changed:
        return "  (changed)";
    case SlotTable::Absence::Cause::NoRoom:
        return "  (does not fit)";
    case SlotTable::Absence::Cause::PastEnd:
        return "  (past the end)";
    case SlotTable::Absence::Cause::Missing:
        break;
    }
    return "  (missing)";
}

/// The loudness of a usable slot's sound as it will be written, before the export's gain.
std::optional<double> slotLoudness(const project::SlotCheck& check) {
    const SoundSource& source = check.source;
    // A file's working sound was already made by the check, whereas a bank's sound has to be
    // turned into one here. The empty Sound just fills the variable for a file and is not
    // measured.
    const Sound working = source.isBankSound() ? workingSoundOf(source) : Sound{};
    return loudness::highestMomentaryLoudness(
        editedSound(source.isBankSound() ? working : check.working, source).samples);
}

/// A bank's sound by the number it has now: a bank written again since may hold it elsewhere.
int bankSoundNow(const project::Slot& slot, const project::SlotCheck& check) {
    // After a failed check there is no found sound to ask, so the number saved in the project is
    // shown instead.
    return check.ok() && check.source.isBankSound() ? check.source.bankSound : slot.bankSound;
}

} // namespace

// Reports on every slot even when some are refused, in one of two forms, and prints the refusals
// last. A single refusal makes the status a failure, although the report is complete; a slot that
// merely does not fit does not. Only a project that cannot be read ends the command without a
// report.
int runProjectInfo(const std::string& path, bool json) {
    project::Project read;
    try {
        read = project::readProject(path);
    } catch (const Error& e) {
        printError(e.what());
        return kExitFailure;
    }
    // The checks, the slots past the total, the absences and read.filledSlots are all indexed by
    // the same i, which is also the number shown for the slot. Leaving an entry out of one of them
    // would shift the others.
    const std::vector<project::SlotCheck> checks = checkSlots(read, path, CoreFunctions{});
    const std::vector<bool> pastTheTotal = project::slotsPastTheTotal(checks, read.filledSlots);
    std::vector<std::optional<SlotTable::Absence::Cause>> absences;
    // Only the sounds that are in count, as in the window's counters.
    std::int64_t total = 0;
    std::vector<std::string> refusals;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        absences.push_back(absenceOf(checks[i], pastTheTotal[i]));
        // Slots of 10,000 and 5,000 frames with a missing one between them total 15,000.
        if (!absences.back()) {
            total += checks[i].frames;
        }
        // Kept for the end, so that the messages do not mix with the report.
        if (!checks[i].refusal.empty()) {
            refusals.push_back(checks[i].refusal);
        }
    }
    const project::Options& o = read.options;
    if (json) {
        Json slots = Json::array();
        for (std::size_t i = 0; i < checks.size(); ++i) {
            const project::Slot& slot = read.filledSlots[i];
            // A default Json is null, so "bank_sound" is null for a slot that holds a sound file,
            // and the key is there in either case.
            Json entry = {
                {"number", i},
                {"path", slot.file},
                {"bank_sound", slot.isBankSound() ? Json(bankSoundNow(slot, checks[i])) : Json()},
                {"edits", shaping::editsInWords(slot.edits)}};
            // An entry has either its length, seconds and loudness or the text of its refusal. The
            // loudness needs the checked sound, so it must not be asked of a refused slot. One
            // that just does not fit still has its figures.
            if (checks[i].refusal.empty()) {
                entry["length"] = checks[i].frames;
                entry["seconds"] = secondsNumber(checks[i].frames);
                entry["loudness_lufs"] = loudnessNumber(slotLoudness(checks[i]));
            } else {
                entry["missing"] = checks[i].refusal;
            }
            // Added only for a slot kept out of the bank, so the lack of this key means that the
            // slot is in.
            if (absences[i]) {
                entry["absence"] = causeName(*absences[i]);
            }
            slots.push_back(std::move(entry));
        }
        printJson(std::cout, {{"file", path},
                              {"options", {{"reset", o.reset}, {"play", o.play}, {"gain", o.gain}}},
                              {"slots", std::move(slots)},
                              {"length", total},
                              {"seconds", secondsNumber(total)}});
    } else {
        const auto yesNo = [](bool on) { return on ? "yes" : "no"; };
        std::cout << "Project: " << path << '\n'
                  << "Options: reset " << yesNo(o.reset) << ", play " << yesNo(o.play) << ", gain "
                  << yesNo(o.gain) << '\n'
                  << "Slots: " << read.filledSlots.size() << '\n';
        if (!checks.empty()) {
            SoundTable table({{"Path [edits]"}});
            for (std::size_t i = 0; i < checks.size(); ++i) {
                const project::Slot& slot = read.filledSlots[i];
                // A slot that holds a sound file has no number within a bank and passes -1
                // instead.
                const std::string where =
                    shownPathOf(slot.file, slot.isBankSound() ? bankSoundNow(slot, checks[i]) : -1);
                // Two edits are shown as "  [first, second]" after the path, before the mark for
                // an absent slot.
                const std::string edits =
                    slot.edits.isEmpty() ? "" : "  [" + editsText(slot.edits) + "]";
                table.addRow(static_cast<int>(i), checks[i].frames,
                             {where + edits + stateMark(absences[i])});
            }
            table.print(std::cout);
        }
        // The rows above show the frames of slots that do not fit too, so their lengths may add up
        // to more than this total.
        std::cout << "Total: " << secondsText(total) << " seconds (" << total << " samples) of "
                  << secondsText(FRAME_NUM_MAX) << '\n';
    }
    // Standard output is flushed first so that the report comes before the refusals when both
    // streams go to one terminal.
    std::cout.flush();
    for (const std::string& line : refusals) {
        printError(line);
    }
    return refusals.empty() ? kExitOk : kExitFailure;
}

void addProjectCommand(CLI::App& app, int& status, const CoreFunctions& core) {
    // The parser writes into these fields and the callback reads them after this function has
    // returned, so they are shared. `core` is copied into the callback for the same reason, while
    // `status` stays a reference to the caller's variable.
    auto options = std::make_shared<ProjectOptions>();
    CLI::App* command = app.add_subcommand(
        "project", "Check the sound files and banks as build does and save the list, with its "
                   "edits and options, as a project file");
    command->add_flag("--no-reset", options->noReset, "Leave out the reset message");
    command->add_flag("--no-play", options->noPlay, "Leave out the commands that play each sound");
    command->add_flag("--no-gain", options->noGain, "Keep the level (no lowering by 5 dB)");
    command->add_option("-o,--output", options->output, "The project file to write")
        ->required()
        ->type_name("OUT.zsc");
    command
        ->add_option("inputs", options->inputs,
                     "Sound files and banks (all their sounds), in sound-number order")
        ->required()
        ->type_name(soundFilesHint() + "|IN.mid");
    addShapingOptions(*command, options->shaping);
    command->callback([options, &status, core] { status = runProject(*options, core); });
}

} // namespace zelk::cli
