// Slicing on the command line (--slice-onsets, --slice-count, --slice-beats): each sound file
// becomes one sound per slice, in order, and each slice then takes the other edits as a whole
// file would. The slices are ordinary sounds with their own trims, so a project records them
// as slots that share one file.
#pragma once

#include "audio/sound.hpp"
#include "build_shaping.hpp"
#include "slicing/slice_rules.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zelk::cli {

/// The help of each slicing option; the onset detector's rule is written out in full.
std::string sliceOnsetsHelp();
std::string sliceCountHelp();
std::string sliceBeatsHelp();

/// Why `text` is no "BPM[:NOTE]" (tempo in kSliceBpmRange, NOTE one of kSliceNotes); empty
/// when it is one.
std::string sliceBeatsMistake(const std::string& text);
/// Why `text` is no count of parts; empty when it is one.
std::string sliceCountMistake(const std::string& text);

/// The rule the options ask for; nothing when no slicing option was given. The values have
/// passed the parser's checks.
std::optional<slicing::SliceRule> sliceRuleOf(const ShapingOptions& options);

/// The edits of each slice of `working` under `shaping` (whose slicing is set): the trim is the
/// slice, narrowed to its sound when --trim-silence is given (never past the slice), and the
/// options' other edits.
std::vector<ShapedEdits> sliceEditsFor(const Sound& working, const Shaping& shaping);

/// The refusal of a file whose slices do not fit beside the sounds already taken.
std::string tooManySlicesText(const std::string& path, std::size_t slices);

} // namespace zelk::cli
