// --fit: the checked inputs brought within a total length by the fit plan, as a whole list,
// before the bank is made.
#pragma once

#include "build_inputs.hpp"
#include "build_shaping.hpp"

#include <optional>
#include <string>

namespace zelk::cli {

/// Sets the edits of `checked`'s sounds to the plan that brings them within `fit`'s target.
/// Nothing changes when they are within it already. When they cannot be, nothing changes
/// either, and the line that says so, with the seconds still missing, comes back.
std::optional<std::string> fitChecked(CheckedInputs& checked, const FitRequest& fit);

} // namespace zelk::cli
