// Exporting a bank to a file: the one save step of the window's export and of `build`.
#pragma once

#include "encoder/bank_build.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace zelk {

/// Refuses an `output` that is one of the WAV files it would be made from: the export replaces
/// its output in one step, which would turn that sound into the bank. Files are compared by
/// identity, so another spelling of the path, a symbolic link or a hard link is caught too.
/// A bank whose sounds are in the list is not passed here and may be replaced: its codes were
/// read when it was opened. Throws zelk::Error (ErrorKind::OutputIsInput) naming both files.
void refuseOutputAmongInputs(const std::string& output, const std::vector<std::string>& wavFiles);

/// Builds the bank of `sources` (buildBank) and saves it at `output` in one step, replacing a
/// file that is there. An output that is one of the list's WAV files is refused before anything
/// is read. Every failure is thrown as zelk::Error; when anything fails no file is written.
/// Returns what was saved.
BankBuild exportBank(const std::string& output, const std::vector<SoundSource>& sources,
                     const BankOptions& options, std::ostream& diag,
                     const SoundLoader& loader = {});

} // namespace zelk
