// `info`: what a bank file will give the synthesizer, read back from the file itself — the sound
// table, the options that were on, and how long the file takes to play and to send. A project
// file's summary comes from `project`'s side.
#include "bank/bank_reader.hpp"
#include "cli_output.hpp"
#include "commands.hpp"
#include "error.hpp"
#include "intake/seconds_text.hpp"
#include "json_output.hpp"
#include "loudness/momentary_loudness.hpp"
#include "preview/sound_figures.hpp"
#include "project/project_file.hpp"
#include "sound_table.hpp"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

namespace zelk::cli {
namespace {

using bank::BankContents;

// The command line parser fills these fields; runInfo reads them once parsing is done.
struct InfoOptions {
    std::string bankPath;
    bool json = false;
};

// snprintf cuts the result at 159 characters, so text of unknown length, such as the path or an
// event's description, is streamed by the callers instead of passed through here. The values go to
// a C variadic function, where nothing converts them: each must have exactly the type its
// conversion names, hence the casts at the calls.
std::string formatted(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Pads to two digits, so that 7 becomes "07", the form the help text uses for sound numbers.
std::string soundNumber(int number) {
    return formatted("%02d", number);
}

// --- Text ----------------------------------------------------------------------------------

/// The peak level of a sound as the bank stores it, what the synthesizer will play.
double storedPeak(const BankContents& b, const bank::SoundEntry& sound) {
    // The sound is decoded from the bank at each call, so the figure includes whatever the bank's
    // encoding did to the level.
    return preview::soundFigures(bank::decodeSound(b, sound)).peakDbfs;
}

void printText(std::ostream& out, const std::string& path, const BankContents& b) {
    out << "File: " << path << '\n'
        << formatted("  %zu bytes, Standard MIDI File format %d, %d track%s, division %u\n",
                     b.fileBytes, b.format, b.trackCount, b.trackCount == 1 ? "" : "s",
                     static_cast<unsigned>(b.division))
        << "Reset message: " << (b.hasReset ? "yes" : "no") << '\n'
        << formatted("Sample bank: %lld samples in %d sections (%s seconds)\n",
                     static_cast<long long>(b.sampleCount), b.sectionCount,
                     secondsText(b.sampleCount).c_str())
        << "Sounds: " << b.sounds.size() << '\n';
    // A bank without sounds gets no table at all; the line "Sounds: 0" says enough.
    if (!b.sounds.empty()) {
        SoundTable table({{"Start", 7}, {"Peak dBFS", 9}});
        for (const auto& sound : b.sounds) {
            table.addRow(sound.number, sound.length,
                         {std::to_string(sound.start), peakText(storedPeak(b, sound))});
        }
        table.print(out);
    }
    out << "Play commands: ";
    if (b.playedSounds.empty()) {
        out << "none";
    }
    // The first number brings the word "sounds" and each later one a comma: 0 and 3 give "sounds
    // 00, 03". For an empty list the loop does nothing and "none" stands.
    for (std::size_t i = 0; i < b.playedSounds.size(); ++i) {
        out << (i == 0 ? "sounds " : ", ") << soundNumber(b.playedSounds[i]);
    }
    out << '\n'
        << formatted("Playing time: %.3f seconds at the file's tempo\n", b.playingSeconds)
        << formatted("MIDI cable at 31,250 baud: %llu bytes, %.2f seconds\n",
                     static_cast<unsigned long long>(b.cableBytes),
                     bank::cableSeconds(b.cableBytes))
        << "Foreign events: " << b.foreignCount << '\n';
    for (const auto& event : b.foreign) {
        out << formatted("  event %u of track %d (byte offset %zu, tick %llu): ", event.number,
                         event.track, event.offset, static_cast<unsigned long long>(event.tick))
            << event.what << '\n';
    }
    // The list may hold fewer events than were counted: 25 counted and 20 listed give "and 5
    // more". The test also keeps the unsigned subtraction from wrapping below zero.
    if (b.foreignCount > b.foreign.size()) {
        out << "  and " << b.foreignCount - b.foreign.size() << " more\n";
    }
}

// --- JSON ----------------------------------------------------------------------------------

Json jsonOf(const std::string& path, const BankContents& b) {
    // Json::array() matters for a bank without sounds: a default Json is null, and would be
    // printed as null instead of []. The same holds for the foreign events below.
    Json sounds = Json::array();
    for (const auto& s : b.sounds) {
        sounds.push_back({{"number", s.number},
                          {"start", s.start},
                          {"length", s.length},
                          {"seconds", secondsNumber(s.length)},
                          {"peak_dbfs", peakNumber(storedPeak(b, s))},
                          {"loudness_lufs", loudnessNumber(loudness::highestMomentaryLoudness(
                                                bank::decodeSound(b, s)))}});
    }
    Json foreign = Json::array();
    for (const auto& f : b.foreign) {
        foreign.push_back({{"track", f.track},
                           {"event", f.number},
                           {"offset", f.offset},
                           {"tick", f.tick},
                           {"what", f.what}});
    }
    // A braced list of pairs that each start with a string becomes a JSON object, and its keys are
    // printed in the order written here. Unlike the text form, it gives the foreign count and the
    // listed events side by side, so a reader must compare the two to see whether some were left
    // out.
    return {{"file", path},
            {"file_bytes", b.fileBytes},
            {"format", b.format},
            {"tracks", b.trackCount},
            {"division", b.division},
            {"reset", b.hasReset},
            {"samples", b.sampleCount},
            {"sections", b.sectionCount},
            {"seconds", secondsNumber(b.sampleCount)},
            {"sounds", std::move(sounds)},
            {"play_commands", b.playedSounds},
            {"playing_seconds", roundedTo(b.playingSeconds, 6)},
            {"cable_bytes", b.cableBytes},
            {"cable_seconds", roundedTo(bank::cableSeconds(b.cableBytes), 6)},
            {"foreign_count", b.foreignCount},
            {"foreign", std::move(foreign)}};
}

int runInfo(const InfoOptions& options) {
    // A project is handed over whole to runProjectInfo, whose exit status becomes this command's;
    // nothing below runs for it.
    if (project::isProjectPath(options.bankPath)) {
        return runProjectInfo(options.bankPath, options.json);
    }
    // The file is read before anything is printed, so a refused bank leaves standard output empty
    // and gives the failure status.
    BankContents bank;
    try {
        bank = bank::readBankFile(options.bankPath);
    } catch (const Error& e) {
        printError(e.what());
        return kExitFailure;
    }
    if (options.json) {
        printJson(std::cout, jsonOf(options.bankPath, bank));
    } else {
        printText(std::cout, options.bankPath, bank);
    }
    std::cout.flush();
    return kExitOk;
}

} // namespace

void addInfoCommand(CLI::App& app, int& status) {
    // Parsing and the callback happen after this function has returned, while the parser still
    // refers to the fields bound below. The callback's copy of the shared pointer keeps them alive
    // until then. `status` is captured by reference, so the caller's variable must outlive the
    // parsing.
    auto options = std::make_shared<InfoOptions>();
    CLI::App* info = app.add_subcommand(
        "info", "Check a bank file and show what it gives the synthesizer: its sounds, options "
                "and sending time; or show a project's slots and their length");
    info->add_flag("--json", options->json, "Print everything as one JSON object");
    info->add_option("bank", options->bankPath, "The bank's MIDI file, or a project file")
        ->required()
        ->type_name("BANK.mid|PROJECT.zsc");
    info->callback([options, &status] { status = runInfo(*options); });
}

} // namespace zelk::cli
