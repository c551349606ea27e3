// 音量を揃える for the chosen slots: what each slot's edits become once its sound has been
// measured (on a worker), by the core's rule (core/loudness/loudness_match.hpp), and which slots
// the dialog names: held below the target, or too quiet to measure.
#pragma once

#include "core/loudness/loudness_match.hpp"
#include "core/source/sound_source.hpp"
#include "shaping/batch_edit.hpp"

#include <optional>
#include <vector>

namespace zelk::app {

/// One chosen sound file as it was measured, with the source it was measured for.
struct MeasuredSlot {
    int slot = -1;
    SoundSource source;
    loudness::MatchMeasure measure;
};

struct LoudnessMatchPlan {
    /// The loudness the slots are brought to; nothing when none could be measured.
    std::optional<double> targetLufs;
    /// The slots whose edits change, in slot order.
    std::vector<BatchEditPlan::Change> changes;
    /// The slots that took a gain, whether it changed their edits or not.
    int matchedCount = 0;
    std::vector<int> heldByPeak;
    std::vector<int> heldByGainRange;
    std::vector<int> tooQuiet;
};

/// The target a batch edit's value asks for: a figure within kMatchTargetLufsRange, else
/// nothing (the loudest that all can reach).
std::optional<double> matchTargetOf(const BatchEdit& edit);

/// The gains that bring `measured` to `targetLufs` (or the default target), as changes of edits.
LoudnessMatchPlan planLoudnessMatch(const std::vector<MeasuredSlot>& measured,
                                    std::optional<double> targetLufs);

} // namespace zelk::app
