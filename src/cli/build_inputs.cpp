#include "build_inputs.hpp"

#include "audio/sound_formats.hpp"
#include "audio/sound_loader.hpp"
#include "build_fit.hpp"
#include "build_slicing.hpp"
#include "cli_output.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "json_output.hpp"
#include "limits.hpp"
#include "loudness_matching.hpp"
#include "parallel.hpp"
#include "preview/sound_preview.hpp"
#include "shaping/apply_edits.hpp"
#include "sound_table.hpp"

#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

namespace zelk::cli {
namespace {

/// One input's check, with the diagnostic lines it wrote held back so that they can be printed
/// in input order. An input whose name is not a sound file's is read as a bank instead.
struct InputCheck {
    CheckResult result;
    std::string diagnostics;
    bool isBank = false;
    BankCheck bank;
    /// The sound file's edits, the trim its silence decided included.
    shaping::SoundEdits edits;
    /// The silence trim found nothing to keep and left the sound whole.
    bool isNothingAboveThreshold = false;
    /// With a slicing option: the edits of each slice, which replace `edits`.
    std::optional<std::vector<ShapedEdits>> slices;
};

/// Finds a checked file's edits; its length becomes the edited one, which is what counts
/// against the bank's 50 seconds.
void shapeChecked(InputCheck& check, const Sound& decoded, const Shaping& shaping) {
    if (shaping.slicing) {
        check.slices = sliceEditsFor(decoded, shaping);
        check.result.frames = 0;
        for (const ShapedEdits& slice : *check.slices) {
            check.result.frames += shaping::editedFrameCount(decoded.frameCount(), slice.edits);
        }
        return;
    }
    const ShapedEdits shaped = editsFor(decoded, shaping);
    check.edits = shaped.edits;
    check.result.frames = shaping::editedFrameCount(decoded.frameCount(), shaped.edits);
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
/// The edits, when any are asked for, are found there too.
std::vector<InputCheck> checkAll(const std::vector<std::string>& inputs, const CoreFunctions& core,
                                 const Shaping& shaping, std::vector<Sound>& decoded) {
    std::vector<InputCheck> checks(inputs.size());
    decoded.assign(inputs.size(), Sound{});
    forEachInParallel(inputs.size(), [&](std::size_t i) {
        if (!hasSoundExtension(inputs[i])) {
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
                   shaping.silenceThresholdDbfs && !shaping.slicing) {
            retryTrimmed(inputs[i], checks[i], decoded[i], shaping);
        }
    });
    return checks;
}

/// Admits the slices of one checked file as sounds of their own, all of them or none.
void admitSlices(const std::string& path, const InputCheck& check, Sound decoded,
                 const Shaping& shaping, CheckedInputs& checked, int& admittedCount,
                 std::int64_t& admittedFrames) {
    const std::vector<ShapedEdits>& slices = *check.slices;
    for (std::size_t k = 0; k < slices.size(); ++k) {
        if (slices[k].isNothingAboveThreshold) {
            printWarning(nothingAboveThresholdText(path + " (slice " + std::to_string(k + 1) + ")",
                                                   *shaping.silenceThresholdDbfs));
        }
    }
    switch (roomFor(static_cast<std::int64_t>(slices.size()), check.result.frames, admittedCount,
                    admittedFrames)) {
    case Refusal::ErrMany:
        checked.refusals.push_back(tooManySlicesText(path, slices.size()));
        return;
    case Refusal::ErrBig:
        checked.refusals.push_back(path +
                                   ": too long in all: the sounds together must fit in 50 seconds");
        return;
    case Refusal::Err:
    case Refusal::None:
        break;
    }
    admittedCount += static_cast<int>(slices.size());
    admittedFrames += check.result.frames;
    for (std::size_t k = 0; k < slices.size(); ++k) {
        SoundSource source = SoundSource::wav(path);
        source.edits = slices[k].edits;
        checked.sources.push_back(std::move(source));
        // One working sound per source: the encoder takes them in list order.
        checked.working.push_back(k + 1 < slices.size() ? decoded : std::move(decoded));
    }
}

} // namespace

std::string refusalLine(const std::string& path, const CheckResult& check) {
    // The check's own texts and the decoder's name the file already.
    if (check.message.empty()) {
        return path + ": unsupported file";
    }
    if (check.message.find(path) == std::string::npos) {
        return path + ": " + check.message;
    }
    return check.message;
}

CheckedInputs checkInputs(const std::vector<std::string>& inputs, const CoreFunctions& core,
                          const Shaping& shaping, std::ostream& diag) {
    CheckedInputs checked;
    int admittedCount = 0;
    std::int64_t admittedFrames = 0;
    std::vector<Sound> decoded;
    std::vector<InputCheck> checks = checkAll(inputs, core, shaping, decoded);
    // With --fit the total is the plan's to meet, once the whole list is known.
    const auto totalSoFar = [&] { return shaping.fit ? std::int64_t{0} : admittedFrames; };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& path = inputs[i];
        if (checks[i].isBank) {
            BankCheck& bank = checks[i].bank;
            switch (admissionOf(bank, admittedCount, totalSoFar())) {
            case Refusal::Err:
                diag << bank.message << '\n';
                checked.refusals.push_back(bank.message);
                break;
            case Refusal::ErrMany:
                checked.refusals.push_back(path + ": too many files: its " +
                                           std::to_string(bank.sounds.size()) +
                                           " sounds would take the bank past 32 sounds");
                break;
            case Refusal::ErrBig:
                checked.refusals.push_back(
                    path + ": too long in all: with its sounds the bank would pass 50 seconds");
                break;
            case Refusal::None:
                admittedCount += static_cast<int>(bank.sounds.size());
                admittedFrames += bank.frames;
                checked.working.resize(checked.working.size() + bank.sounds.size());
                checked.sources.insert(checked.sources.end(),
                                       std::make_move_iterator(bank.sounds.begin()),
                                       std::make_move_iterator(bank.sounds.end()));
                break;
            }
            continue;
        }
        const CheckResult& check = checks[i].result;
        diag << checks[i].diagnostics;
        if (check.ok() && checks[i].slices) {
            admitSlices(path, checks[i], std::move(decoded[i]), shaping, checked, admittedCount,
                        admittedFrames);
            continue;
        }
        if (checks[i].isNothingAboveThreshold) {
            printWarning(nothingAboveThresholdText(path, *shaping.silenceThresholdDbfs));
        }
        switch (admissionOf(check, admittedCount, totalSoFar())) {
        case Refusal::None: {
            ++admittedCount;
            admittedFrames += check.frames;
            SoundSource source = SoundSource::wav(path);
            source.edits = checks[i].edits;
            checked.sources.push_back(std::move(source));
            checked.working.push_back(std::move(decoded[i]));
            break;
        }
        case Refusal::Err:
            checked.refusals.push_back(refusalLine(path, check));
            break;
        case Refusal::ErrMany:
            checked.refusals.push_back(path + ": too many files: a bank holds at most 32 sounds");
            break;
        case Refusal::ErrBig:
            checked.refusals.push_back(
                path + ": too long in all: the sounds together must fit in 50 seconds");
            break;
        }
    }
    if (shaping.fit && checked.refusals.empty()) {
        if (auto refusal = fitChecked(checked, *shaping.fit)) {
            checked.refusals.push_back(std::move(*refusal));
        }
    }
    if (shaping.isMatchLoudness && checked.refusals.empty()) {
        matchCheckedLoudness(checked, shaping.matchTargetLufs, diag);
    }
    return checked;
}

int writeCheckedBank(const std::string& output, CheckedInputs checked, const BankOptions& options,
                     bool json, std::ostream& diag) {
    std::vector<SoundSource>& sources = checked.sources;
    // The figures of every sound as the encoder will take it, edits and gain included: a WAV
    // file from the sound its check decoded, a bank's sound from its codes.
    std::vector<preview::SoundFigures> figures;
    figures.reserve(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SoundSource& source = sources[i];
        const Sound bankSound = source.isBankSound() ? workingSoundOf(source) : Sound{};
        const Sound& working = source.isBankSound() ? bankSound : checked.working[i];
        figures.push_back(preview::editedPreview(working, source, options.isApplyGain).figures);
    }

    // The checks have decoded every WAV file exactly as the encoder would; it takes those
    // sounds in list order instead of decoding every file a second time, and edits them itself.
    std::size_t next = 0;
    const SoundLoader takeDecoded = [&](const std::string& path) {
        while (next < sources.size() &&
               (sources[next].isBankSound() || sources[next].file != path)) {
            ++next;
        }
        if (next < sources.size()) {
            return std::move(checked.working[next++]);
        }
        return loadWorkingSound(path);
    };
    BankBuild bank;
    try {
        bank = exportBank(output, sources, options, diag, takeDecoded);
    } catch (const Error& e) {
        printError(e.what());
        return kExitFailure;
    }
    if (json) {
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
        printJson(std::cout, {{"file", output}, {"sounds", std::move(sounds)}});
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

} // namespace zelk::cli
