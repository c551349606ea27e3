// The inputs of `build` and `project`, checked as one drop onto an empty sound list would be:
// Sound files through the window's intake check (with the edits the options ask for), banks with
// all their sounds or none. Also the bank's making from checked inputs and its table, which both
// roads into a bank (files or a project) share.
#pragma once

#include "audio/sound.hpp"
#include "build_shaping.hpp"
#include "commands.hpp"
#include "encoder/bank_export.hpp"
#include "source/sound_source.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace zelk::cli {

struct CheckedInputs {
    /// Every admitted sound in list order, each WAV file with its edits.
    std::vector<SoundSource> sources;
    /// One per source: a WAV file's working sound before its edits, as its check decoded it;
    /// nothing for a bank's sound.
    std::vector<Sound> working;
    /// One line per refused input, naming it and the reason; empty when all were admitted.
    std::vector<std::string> refusals;
};

/// Checks `inputs` in order, counting only the admitted ones against the limits; the edited
/// lengths count. The checks run in parallel; the diagnostic lines go to `diag` in input order.
CheckedInputs checkInputs(const std::vector<std::string>& inputs, const CoreFunctions& core,
                          const Shaping& shaping, std::ostream& diag);

/// A check's refusal line for `path`: its own text when it names the file already.
std::string refusalLine(const std::string& path, const CheckResult& check);

/// Writes the bank of `checked` to `output` with `options`, handing the encoder the sounds the
/// checks decoded, and prints its table (or JSON). Returns the exit status.
int writeCheckedBank(const std::string& output, CheckedInputs checked, const BankOptions& options,
                     bool json, std::ostream& diag);

} // namespace zelk::cli
