// The edits a slot's sound may carry: which part of it is kept, DC removal, a time-compression
// that keeps the pitch, a level change and fades. They never touch the source file; applyEdits
// (shaping/apply_edits.hpp) makes the edited sound from the working sound whenever it is needed,
// before the export's own gain.
//
// Conventions: the trim counts frames of the working sound (24,000 Hz, one channel, signed
// 16-bit), from 0 at its first frame, the end excluded; levels are in dB, or in dBFS where
// 0 dBFS is a peak of 32,768; fades are in milliseconds.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace zelk::shaping {

/// An interval of allowed values, as the command line checks them and a window's fields limit
/// them. The top end is excluded where `isMaxIncluded` is false.
struct ValueRange {
    double min;
    double max;
    bool isMaxIncluded = true;

    /// False for NaN.
    constexpr bool contains(double value) const {
        return value >= min && (isMaxIncluded ? value <= max : value < max);
    }
};

/// A gain, in dB.
inline constexpr ValueRange kGainDbRange{-48.0, 48.0};
/// A normalisation's target peak, in dBFS.
inline constexpr ValueRange kNormalizeDbfsRange{-48.0, 0.0};
inline constexpr double kNormalizeDbfsDefault = -1.0;
/// Either fade, in milliseconds.
inline constexpr ValueRange kFadeMsRange{0.0, 5000.0};
/// The stretch's time ratio: the edited sound lasts ratio × the kept part (1 = no stretch).
inline constexpr ValueRange kStretchRange{0.5, 2.0};
/// The silence trim's threshold, in dBFS: 0 dBFS itself is no threshold.
inline constexpr ValueRange kSilenceThresholdDbfsRange{-120.0, 0.0, false};
inline constexpr double kSilenceThresholdDbfsDefault = -60.0;
/// Frames the silence trim keeps on either side of the sound it finds: 10 ms.
inline constexpr std::int64_t kSilencePadFrames = 240;

/// A trim end that means "up to the end of the sound, however long it is".
inline constexpr std::int64_t kSoundEnd = std::numeric_limits<std::int64_t>::max();

enum class Level {
    Unchanged,
    Gain,      ///< multiplied by 10^(levelDb/20)
    Normalize, ///< scaled so that the peak reaches levelDb dBFS
};

/// One slot's edits. The default value is no edit at all.
struct SoundEdits {
    /// The frames kept, [trimStart, trimEnd) of the working sound; an end past the sound is
    /// its end (kSoundEnd: the whole sound, whatever its length).
    std::int64_t trimStart = 0;
    std::int64_t trimEnd = kSoundEnd;
    /// Subtract the mean of the kept frames.
    bool isRemoveDc = false;
    /// The time ratio of the stretch (kStretchRange), after the DC removal; exactly 1 is none.
    double stretch = 1.0;
    Level level = Level::Unchanged;
    /// The gain in dB, or the normalisation's target in dBFS; unused while level is Unchanged.
    double levelDb = 0.0;
    double fadeInMs = 0.0;
    double fadeOutMs = 0.0;

    bool isTrimmed() const { return trimStart != 0 || trimEnd != kSoundEnd; }
    /// True when no edit is set (a gain of 0 dB or a trim to the sound's own ends still count
    /// as set, although they change nothing).
    bool isEmpty() const { return *this == SoundEdits{}; }

    /// levelDb counts only while a level is chosen, so a field left at some value while the
    /// level is unchanged makes no difference.
    friend bool operator==(const SoundEdits& a, const SoundEdits& b) {
        return a.trimStart == b.trimStart && a.trimEnd == b.trimEnd &&
               a.isRemoveDc == b.isRemoveDc && a.stretch == b.stretch && a.level == b.level &&
               (a.level == Level::Unchanged || a.levelDb == b.levelDb) &&
               a.fadeInMs == b.fadeInMs && a.fadeOutMs == b.fadeOutMs;
    }
};

/// The edits that are set, in English, one short phrase each in the order they apply
/// ("trim 0.120-1.500 s", "remove DC", "stretch to 0.8", "gain +3.0 dB", "normalize to -1.0 dBFS",
/// "fade in 10 ms", "fade out 250 ms"); empty for no edit.
std::vector<std::string> editsInWords(const SoundEdits& edits);

} // namespace zelk::shaping
