// `extract`: every sound of a bank file as a WAV file of what the synthesizer will hold — the
// decoded 7-bit codes — so that a user can hear what the compression did before sending it.
#include "audio/wav_writer.hpp"
#include "bank/bank_reader.hpp"
#include "cli_output.hpp"
#include "commands.hpp"
#include "error.hpp"
#include "intake/seconds_text.hpp"
#include "limits.hpp"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace zelk::cli {
namespace {

namespace fs = std::filesystem;

struct ExtractOptions {
    std::string bankPath;
    std::string folder;
    bool force = false;
};

std::string wavPathFor(const std::string& folder, int soundNumber) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.wav", soundNumber);
    return (fs::path(folder) / name).string();
}

/// Every target that is already there; extract replaces none of them without --force, and
/// refuses before writing anything so that no folder is left half old and half new.
std::vector<std::string> existingTargets(const std::vector<std::string>& targets) {
    std::vector<std::string> existing;
    for (const auto& path : targets) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(path, ec))) {
            existing.push_back(path);
        }
    }
    return existing;
}

bool makeFolder(const std::string& folder) {
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        printError(folder + ": cannot create the folder: a file of that name is in the way");
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        printError(folder + ": cannot create the folder: " + ec.message());
        return false;
    }
    return true;
}

int runExtract(const ExtractOptions& options) {
    bank::BankContents contents;
    try {
        contents = bank::readBankFile(options.bankPath);
    } catch (const Error& e) {
        printError(e.what());
        return kExitFailure;
    }

    std::vector<std::string> targets;
    for (const auto& sound : contents.sounds) {
        targets.push_back(wavPathFor(options.folder, sound.number));
    }
    if (!options.force) {
        const auto existing = existingTargets(targets);
        for (const auto& path : existing) {
            printError(path + ": already exists; give --force to replace it");
        }
        if (!existing.empty()) {
            return kExitFailure;
        }
    }
    if (!makeFolder(options.folder)) {
        return kExitFailure;
    }

    std::cout << "No  Seconds   Frames  Path\n";
    for (std::size_t i = 0; i < contents.sounds.size(); ++i) {
        const auto& sound = contents.sounds[i];
        try {
            writeWav16Mono(targets[i], bank::decodeSound(contents, sound), SAMPLE_RATE);
        } catch (const Error& e) {
            printError(e.what());
            return kExitFailure;
        }
        char row[64];
        std::snprintf(row, sizeof row, "%02d  %7s  %7lld  ", sound.number,
                      secondsText(sound.length).c_str(), static_cast<long long>(sound.length));
        std::cout << row << targets[i] << '\n';
    }
    std::cout.flush();
    return kExitOk;
}

} // namespace

void addExtractCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<ExtractOptions>();
    CLI::App* extract = app.add_subcommand(
        "extract", "Write every sound of a bank file as a WAV file of what the synthesizer "
                   "holds (24,000 Hz, mono, 16-bit)");
    extract->add_option("bank", options->bankPath, "The bank's MIDI file")
        ->required()
        ->type_name("BANK.mid");
    extract->add_option("-d,--dir", options->folder, "Folder for NN.wav, created if needed")
        ->required()
        ->type_name("DIR");
    extract->add_flag("--force", options->force, "Replace WAV files that are already there");
    extract->callback([options, &status] { status = runExtract(*options); });
}

} // namespace zelk::cli
