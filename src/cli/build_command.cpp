// `build`: WAV files and banks in, one sample-bank MIDI file out. Every input passes the
// window's intake checks first, so the command line accepts exactly the banks the window would
// export: a WAV file is checked and decoded, a bank (any other name) brings all its sounds or
// none, and those travel unchanged, codes as read.
#include "audio/wav_loader.hpp"
#include "build_shaping.hpp"
#include "cli_output.hpp"
#include "commands.hpp"
#include "encoder/bank_export.hpp"
#include "encoder/sound_source.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "json_output.hpp"
#include "limits.hpp"
#include "parallel.hpp"
#include "preview/sound_preview.hpp"
#include "sound_table.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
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

std::string refusalText(const std::string& path, Refusal refusal, const CheckResult& check) {
    switch (refusal) {
    case Refusal::Err:
        // The check's own texts and the decoder's name the file already.
        if (check.message.empty()) {
            return path + ": unsupported file";
        }
        if (check.message.find(path) == std::string::npos) {
            return path + ": " + check.message;
        }
        return check.message;
    case Refusal::ErrMany:
        return path + ": too many files: a bank holds at most 32 sounds";
    case Refusal::ErrBig:
        return path + ": too long in all: the sounds together must fit in 50 seconds";
    case Refusal::None:
        break;
    }
    return {};
}

/// One input's check, with the diagnostic lines it wrote held back so that they can be printed
/// in input order. An input whose name is not a WAV file's is read as a bank instead.
struct InputCheck {
    CheckResult result;
    std::string diagnostics;
    bool isBank = false;
    BankCheck bank;
    /// The silence trim found nothing to keep and left the sound whole.
    bool isNothingAboveThreshold = false;
};

/// Applies the edits to a checked file's decoded sound; its length becomes the edited one,
/// which is what counts against the bank's 50 seconds.
void shapeChecked(InputCheck& check, Sound& decoded, const Shaping& shaping) {
    ShapedSound shaped = shapedSound(std::move(decoded), shaping);
    decoded = std::move(shaped.sound);
    check.result.frames = decoded.frameCount();
    check.isNothingAboveThreshold = shaped.isNothingAboveThreshold;
}

/// A file the check found longer than 50 seconds may fit once its silence is trimmed: it is
/// decoded whole and judged by its edited length. One that still does not fit keeps its
/// refusal, saying that it was trimmed when it was.
void retryTrimmed(const std::string& path, InputCheck& check, Sound& decoded,
                  const Shaping& shaping) {
    try {
        decoded = loadWorkingSound(path);
    } catch (const Error& e) {
        check.result.status = CheckStatus::Unreadable;
        check.result.message = e.what();
        check.result.kind = e.kind();
        check.diagnostics = std::string(e.what()) + '\n';
        return;
    }
    shapeChecked(check, decoded, shaping);
    if (check.result.frames <= FRAME_NUM_MAX) {
        check.result.status = CheckStatus::Ok;
        check.result.message.clear();
        check.result.kind = ErrorKind::Other;
        check.diagnostics.clear();
        return;
    }
    decoded = Sound{};
    check.result.frames = 0;
    if (!check.isNothingAboveThreshold) {
        check.result.message = path + ": longer than 50 seconds, also with its silence trimmed";
    }
}

/// Runs the intake's check on every input, spread over the machine's cores: decoding and
/// resampling are most of the command's time, and the files are independent of each other.
/// The edits, when any are asked for, are applied there too.
std::vector<InputCheck> checkAll(const std::vector<std::string>& inputs, const CoreFunctions& core,
                                 const Shaping& shaping, std::vector<Sound>& decoded) {
    std::vector<InputCheck> checks(inputs.size());
    decoded.assign(inputs.size(), Sound{});
    forEachInParallel(inputs.size(), [&](std::size_t i) {
        if (!hasWavExtension(inputs[i])) {
            checks[i].isBank = true;
            checks[i].bank = checkBank(inputs[i]);
            return;
        }
        std::ostringstream diag;
        checks[i].result = core.checkFile(inputs[i], diag, &decoded[i]);
        checks[i].diagnostics = diag.str();
        if (!shaping.isAny()) {
            return;
        }
        if (checks[i].result.ok()) {
            shapeChecked(checks[i], decoded[i], shaping);
        } else if (checks[i].result.status == CheckStatus::TooLong &&
                   shaping.silenceThresholdDbfs) {
            retryTrimmed(inputs[i], checks[i], decoded[i], shaping);
        }
    });
    return checks;
}

/// Checks the inputs in order as one drop onto an empty sound list would, counting only the
/// admitted files against the limits. Returns one line per refused file. The sounds the checks
/// decoded are kept in `decoded`, one per input, for the encoder to take over; `sources` gets
/// the bank's sounds, or the WAV file, of every input in order.
std::vector<std::string> refusedInputs(const std::vector<std::string>& inputs,
                                       const CoreFunctions& core, const Shaping& shaping,
                                       std::ostream& diag, std::vector<Sound>& decoded,
                                       std::vector<SoundSource>& sources) {
    std::vector<std::string> lines;
    int admittedCount = 0;
    std::int64_t admittedFrames = 0;
    std::vector<InputCheck> checks = checkAll(inputs, core, shaping, decoded);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& path = inputs[i];
        if (checks[i].isBank) {
            BankCheck& bank = checks[i].bank;
            switch (admissionOf(bank, admittedCount, admittedFrames)) {
            case Refusal::Err:
                diag << bank.message << '\n';
                lines.push_back(bank.message);
                break;
            case Refusal::ErrMany:
                lines.push_back(path + ": too many files: its " +
                                std::to_string(bank.sounds.size()) +
                                " sounds would take the bank past 32 sounds");
                break;
            case Refusal::ErrBig:
                lines.push_back(path + ": too long in all: with its sounds the bank would pass "
                                       "50 seconds");
                break;
            case Refusal::None:
                admittedCount += static_cast<int>(bank.sounds.size());
                admittedFrames += bank.frames;
                sources.insert(sources.end(), std::make_move_iterator(bank.sounds.begin()),
                               std::make_move_iterator(bank.sounds.end()));
                break;
            }
            continue;
        }
        const CheckResult& check = checks[i].result;
        diag << checks[i].diagnostics;
        if (checks[i].isNothingAboveThreshold) {
            printWarning(nothingAboveThresholdText(path, *shaping.silenceThresholdDbfs));
        }
        const Refusal refusal = admissionOf(check, admittedCount, admittedFrames);
        if (refusal == Refusal::None) {
            ++admittedCount;
            admittedFrames += check.frames;
            sources.push_back(SoundSource::wav(path));
        } else {
            lines.push_back(refusalText(path, refusal, check));
        }
    }
    return lines;
}

int runBuild(const BuildOptions& options, const CoreFunctions& core) {
    NullBuffer nullBuffer;
    std::ostream silent(&nullBuffer);
    // Standard output carries the table alone; the diagnostic lines go with the errors.
    std::ostream& diag = options.verbose ? std::cerr : silent;

    const Shaping shaping = shapingOf(options.shaping);
    std::vector<Sound> decoded;
    std::vector<SoundSource> sources;
    // An output that is one of the WAV inputs is refused by exportBank, the window's own save
    // step, before any sound is read for the bank.
    const std::vector<std::string> refusals =
        refusedInputs(options.inputs, core, shaping, diag, decoded, sources);
    if (!refusals.empty()) {
        for (const std::string& line : refusals) {
            printError(line);
        }
        return kExitFailure;
    }

    // The figures of every sound as the encoder will take it: a WAV input from the sound its
    // check decoded, before the encoder takes that over; a bank's sound from its codes.
    std::vector<preview::SoundFigures> figures;
    figures.reserve(sources.size());
    for (std::size_t input = 0; const SoundSource& source : sources) {
        if (source.isBankSound()) {
            figures.push_back(preview::previewSource(source, !options.noGain).figures);
            continue;
        }
        while (input < options.inputs.size() && options.inputs[input] != source.file) {
            ++input;
        }
        figures.push_back(preview::previewOf(decoded.at(input++), !options.noGain).figures);
    }

    // The checks have just decoded (and edited) every WAV input exactly as the encoder would;
    // it takes those sounds in list order instead of decoding every file a second time.
    std::size_t next = 0;
    const SoundLoader takeDecoded = [&](const std::string& path) {
        while (next < decoded.size() && options.inputs[next] != path) {
            ++next; // a bank's place in the inputs: its sounds need no decoding
        }
        if (next < decoded.size()) {
            return std::move(decoded[next++]);
        }
        return shaping.isAny() ? shapedSound(loadWorkingSound(path), shaping).sound
                               : loadWorkingSound(path);
    };
    BankBuild bank;
    try {
        bank = exportBank(options.output, sources,
                          {!options.noReset, !options.noPlay, !options.noGain}, diag, takeDecoded);
    } catch (const Error& e) {
        printError(e.what());
        return kExitFailure;
    }
    if (options.json) {
        Json sounds = Json::array();
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const std::int64_t frames = bank.table.lengths.at(i);
            sounds.push_back({{"number", i},
                              {"length", frames},
                              {"seconds", secondsNumber(frames)},
                              {"peak_dbfs", peakNumber(figures.at(i).peakDbfs)},
                              {"clipped_samples", figures.at(i).clippedSamples},
                              {"path", sources[i].shownPath()}});
        }
        printJson(std::cout, {{"file", options.output}, {"sounds", std::move(sounds)}});
        return kExitOk;
    }
    SoundTable table({{"Peak dBFS", 9}, {"Clipped", 7}, {"Path"}});
    for (std::size_t i = 0; i < sources.size(); ++i) {
        table.addRow(static_cast<int>(i), bank.table.lengths.at(i),
                     {peakText(figures.at(i).peakDbfs),
                      std::to_string(figures.at(i).clippedSamples), sources[i].shownPath()});
    }
    table.print(std::cout);
    return kExitOk;
}

} // namespace

void addBuildCommand(CLI::App& app, int& status, const CoreFunctions& core) {
    auto options = std::make_shared<BuildOptions>();
    CLI::App* build = app.add_subcommand(
        "build", "Check the WAV files and banks as the window does and write them as one "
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
                     "WAV files and banks (all their sounds), in sound-number order")
        ->required()
        ->type_name("IN.wav|IN.mid");
    addShapingOptions(*build, options->shaping);
    build->callback([options, &status, core] { status = runBuild(*options, core); });
}

} // namespace zelk::cli
