// --match-loudness over the checked inputs of `build` and `project`: every sound file takes the
// gain that brings it to one loudness, after its other edits; a bank's sounds travel unchanged
// and take no part.
#pragma once

#include "build_inputs.hpp"

#include <optional>
#include <ostream>

namespace zelk::cli {

/// Gives the sound files of `checked` the gains that bring them to `targetLufs`, or to the
/// loudest they can all reach when it is nothing. A file held below the target, or too quiet to
/// measure, is named in a warning; the target reached goes to `diag`.
void matchCheckedLoudness(CheckedInputs& checked, std::optional<double> targetLufs,
                          std::ostream& diag);

} // namespace zelk::cli
