// Where the events of a Standard MIDI File stand in time: the one conversion from ticks to time,
// for the bank reader's playing time and the send schedule's times alike.
//
// Ticks are counted from the start of the file, as SmfEvent::tick counts them. Under a division
// in ticks per quarter note, the tempo is 120 beats per minute until the first Set Tempo event.
// Under an SMPTE division (frames per second and ticks per frame, 29 standing for 29.97) a tick
// is a fixed part of a second and Set Tempo events change nothing.
#pragma once

#include "midi/smf_reader.hpp"

#include <chrono>
#include <cstdint>

namespace zelk::midi {

class TempoMap {
  public:
    /// `division` as the file's header writes it (SmfReader::division(), never 0).
    explicit TempoMap(std::uint16_t division);

    /// Moves on to `event`, shown in playing order as SmfReader hands the events out. A Set
    /// Tempo event takes effect for the ticks after it.
    void advance(const SmfEvent& event);

    /// From the start to the last event shown, in whole nanoseconds rounded up, so that nothing
    /// is timed before its exact place. Exact: the position is kept as a fraction of a
    /// nanosecond, so that a long file does not drift.
    std::chrono::nanoseconds nanos() const;

    /// From the start to the last event shown, in seconds summed in floating point event by
    /// event: the figure the playing time has always been printed from. It stays apart from the
    /// exact position because on an exact tie (6 ticks are 0.0125 s at 480 ticks and 60 beats
    /// a minute) the last printed digit depends on how the sum was rounded.
    double seconds() const { return seconds_; }

  private:
    bool ticksPerQuarter_;
    /// A tick is nanosNumerator_ / ticksDenominator_ nanoseconds: nanoseconds per quarter note
    /// over ticks per quarter note, or 10^9 (times 1001 at 29.97 frames) over ticks per second.
    std::int64_t nanosNumerator_;
    std::int64_t ticksDenominator_;
    /// The same rate as the floating-point sum has always taken it: microseconds per quarter
    /// note over 10^6 times ticks per quarter note, or 1 over ticks per second.
    double secondsNumerator_;
    double secondsDenominator_;

    std::uint64_t lastTick_ = 0;
    __int128 scaledNanos_ = 0; ///< the exact position, in 1/ticksDenominator_ nanoseconds
    double seconds_ = 0.0;
};

} // namespace zelk::midi
