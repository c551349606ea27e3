// The fit plan: the fewest edits that bring a list of sounds within a total length. Three ways
// give time back, each tried on every ticked sound before the next is: the silence at both ends,
// then the tails, then the least time-compression, one ratio for every ticked sound file. A list
// that fits after one way takes that way alone.
#pragma once

#include "audio/sound.hpp"
#include "shaping/sound_edits.hpp"

#include <cstdint>
#include <vector>

namespace zelk::shaping {

/// The time-compression the plan never goes below.
inline constexpr ValueRange kFitFloorRange{0.5, 1.0};
inline constexpr double kFitFloorDefault = 0.80;
/// The plan's ratios are hundredths: the least compression that fits, as a user would write it.
inline constexpr double kFitRatioStep = 0.01;

/// One slot as the plan sees it. The silence and tail edits are what those ways would make of
/// the slot's edits (fitWays computes them from the sound); each equals `edits` where that way
/// gives nothing back.
struct FitSlot {
    std::int64_t uneditedFrames = 0;
    SoundEdits edits;
    bool isTicked = true;
    bool isBankSound = false;
    /// `edits` with the silence trim (narrowing only).
    SoundEdits afterSilence;
    /// `afterSilence` with the tail cut as well.
    SoundEdits afterTail;
};

/// `edits`' silence and tail edits on `working` (the slot's whole working sound), at −60 dBFS
/// with 10 ms pads and `tailDb` under the peak.
struct FitWays {
    SoundEdits afterSilence;
    SoundEdits afterTail;
};
FitWays fitWays(const Sound& working, const SoundEdits& edits, double tailDb);

struct FitPlan {
    /// Each slot's edits after the plan, in the slots' order.
    std::vector<SoundEdits> edits;
    /// The total length after the plan, in frames.
    std::int64_t totalFrames = 0;
    /// Frames still past the target when it cannot be met (the plan then goes as far as it
    /// may); 0 when it fits.
    std::int64_t missingFrames = 0;
    /// The ratio the plan gives every ticked sound file; 1 when it compresses nothing.
    double stretch = 1.0;

    bool fits() const { return missingFrames == 0; }
};

/// The plan that brings `slots` within `targetFrames`, compressing no sound file below `floor`
/// (in kFitFloorRange). Unticked slots keep their edits; bank sounds take only trims. Slots
/// already within the target keep every edit as it is.
FitPlan planFit(const std::vector<FitSlot>& slots, std::int64_t targetFrames, double floor);

} // namespace zelk::shaping
