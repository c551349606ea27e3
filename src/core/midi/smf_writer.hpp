#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelk::midi {

/// Appends `value` as a MIDI variable-length quantity (7 bits per byte, most significant
/// group first, continuation bit on all but the last byte). `value` < 2^28.
void appendVarLen(std::vector<std::uint8_t>& out, std::uint32_t value);

/// Builds a one-track Standard MIDI File (format 0) in memory. Events are appended in order
/// with their delta times; no running status is used. `finish()` closes the track with End of
/// Track (delta time 0) and returns the whole file; call it once, last.
class SmfWriter {
  public:
    explicit SmfWriter(std::uint16_t division);

    /// Reserves room for about `bytes` bytes of track data, to avoid regrowth.
    void reserve(std::size_t bytes);

    void appendTempo(std::uint32_t delta, std::uint32_t microsPerQuarter);
    /// `data` excludes the opening 0xF0 and the closing 0xF7.
    void appendSysEx(std::uint32_t delta, std::span<const std::uint8_t> data);
    /// `channel` is 1 … 16 as users count them.
    void appendControlChange(std::uint32_t delta, int channel, int controller, int value);

    std::vector<std::uint8_t> finish();

  private:
    // Header chunk, track chunk header and events in one buffer, so that finish() only patches
    // the track length and hands the buffer over.
    std::vector<std::uint8_t> bytes_;
};

} // namespace zelk::midi
