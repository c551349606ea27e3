// `extract`: every sound of a bank file as a WAV file of what the synthesizer will hold — the
// decoded 7-bit codes — so that a user can hear what the compression did before sending it.
#include "audio/wav_writer.hpp"
#include "bank/bank_reader.hpp"
#include "cli_output.hpp"
#include "commands.hpp"
#include "error.hpp"
#include "file/atomic_file.hpp"
#include "file/open_regular_file.hpp"
#include "limits.hpp"
#include "sound_table.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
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

/// Why each target cannot be written, before anything is: without --force every target that
/// is already there; with it, every target that is not a file (a folder, a named pipe, …),
/// which replacing would destroy or which is not what the user meant.
std::vector<std::string> refusedTargets(const std::vector<std::string>& targets, bool force) {
    std::vector<std::string> lines;
    for (const auto& path : targets) {
        struct stat status {};
        if (!force) {
            if (::lstat(path.c_str(), &status) == 0) {
                lines.push_back(path + ": already exists; give --force to replace it");
            }
        } else if (::stat(path.c_str(), &status) == 0) {
            if (const std::string why = notRegularReason(status.st_mode); !why.empty()) {
                lines.push_back(path + ": not replaced: " + why);
            }
        }
    }
    return lines;
}

/// The folders that extract creates, deepest last, so that a failed run can take them back.
class CreatedFolders {
  public:
    /// Creates `folder` and any missing parents. Prints the reason and returns false when it
    /// cannot.
    bool create(const std::string& folder) {
        std::error_code ec;
        if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
            printError(folder + ": cannot create the folder: a file of that name is in the way");
            return false;
        }
        for (fs::path missing = folder; !missing.empty() && !fs::exists(missing, ec);
             missing = missing.parent_path()) {
            created_.insert(created_.begin(), missing);
            if (missing == missing.parent_path()) {
                break;
            }
        }
        fs::create_directories(folder, ec);
        if (ec) {
            printError(folder + ": cannot create the folder: " + ec.message());
            removeAll();
            return false;
        }
        return true;
    }

    /// Removes the folders made by create(), if they are empty.
    void removeAll() {
        for (auto folder = created_.rbegin(); folder != created_.rend(); ++folder) {
            std::error_code ec;
            fs::remove(*folder, ec);
        }
        created_.clear();
    }

  private:
    std::vector<fs::path> created_;
};

void printExtractedTable(const bank::BankContents& contents,
                         const std::vector<std::string>& targets) {
    SoundTable table({{"Path"}});
    for (std::size_t i = 0; i < contents.sounds.size(); ++i) {
        table.addRow(contents.sounds[i].number, contents.sounds[i].length, {targets[i]});
    }
    table.print(std::cout);
    std::cout.flush();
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
    if (const auto refused = refusedTargets(targets, options.force); !refused.empty()) {
        for (const auto& line : refused) {
            printError(line);
        }
        return kExitFailure;
    }
    CreatedFolders folders;
    if (!folders.create(options.folder)) {
        return kExitFailure;
    }

    // Every sound is written under a temporary name first and moved into place only when all
    // are complete; a failure anywhere takes back everything this run made. Without --force a
    // file that appeared since the check above is not replaced either: the move itself refuses.
    try {
        std::vector<FileToSave> files;
        for (std::size_t i = 0; i < contents.sounds.size(); ++i) {
            files.push_back(
                {targets[i],
                 encodeWav16Mono(bank::decodeSound(contents, contents.sounds[i]), SAMPLE_RATE)});
        }
        // Extracted sounds are previews that can be made again: not worth a sync per file.
        saveFilesTogether(files, options.force ? Overwrite::Replace : Overwrite::Refuse,
                          Durability::NotSynced);
    } catch (const Error& e) {
        folders.removeAll();
        printError(e.what());
        return kExitFailure;
    }
    printExtractedTable(contents, targets);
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
