// A Standard MIDI File reader for files of any origin: format 0 or 1, any number of tracks,
// running status, foreign chunks. It checks the file's structure and hands out every event of
// every track, merged in the order a player sends them, each with where it stands in the file.
//
// Events count from 1 within their track and tracks from 1, as a person counts them when told
// where a problem is; byte offsets count from 0 at the start of the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelk::midi {

enum class EventKind {
    Meta,    ///< FF type length data
    SysEx,   ///< F0 length data; the data ends with F7 unless the message is split
    Escape,  ///< F7 length data: a continued System Exclusive packet or raw bytes
    Channel, ///< status byte 0x80 … 0xEF (running status already resolved) and its data bytes
};

struct SmfEvent {
    std::uint64_t tick = 0;   ///< absolute time in ticks from the start of its track
    int track = 0;            ///< from 1
    std::uint32_t number = 0; ///< from 1 within its track
    std::size_t offset = 0;   ///< byte offset of its delta time in the file
    EventKind kind = EventKind::Meta;
    /// Meta: its type byte (0x2F End of Track, 0x51 Set Tempo, …). SysEx: 0xF0. Escape: 0xF7.
    /// Channel: the status byte in force, also when running status left it out of the file.
    std::uint8_t type = 0;
    /// The bytes after the length (meta, SysEx, escape) or the one or two data bytes (channel),
    /// pointing into the buffer that was parsed.
    std::span<const std::uint8_t> data;
    /// Whether the status byte was written in the file (false under running status).
    bool statusWritten = true;
};

/// Reads the events of a Standard MIDI File one at a time, merged over all tracks in the order a
/// player sends them: by time, and at the same time by track. Nothing is copied or collected, so
/// reading a large file costs no memory beyond the file itself.
class SmfReader {
  public:
    /// Checks the header and finds every track chunk. Throws zelk::Error whose text starts with
    /// `name` and names the first problem and where it is. `bytes` must outlive the reader, and
    /// the events' data points into it.
    SmfReader(std::span<const std::uint8_t> bytes, std::string name);
    ~SmfReader();
    SmfReader(const SmfReader&) = delete;
    SmfReader& operator=(const SmfReader&) = delete;

    int format() const { return format_; }
    int trackCount() const { return trackCount_; }
    /// The header's division word as written: ticks per quarter note when bit 15 is clear,
    /// otherwise SMPTE frames per second and ticks per frame.
    std::uint16_t division() const { return division_; }

    /// The next event, End of Track included; false once every track has ended. Throws
    /// zelk::Error at the first broken event.
    bool next(SmfEvent& event);

  private:
    class Track;
    struct Pending;
    /// Heap order: the earliest event on top, and of events at the same tick the lower track's.
    static bool laterThan(const Pending& a, const Pending& b);

    std::span<const std::uint8_t> bytes_;
    std::string name_;
    int format_ = 0;
    int trackCount_ = 0;
    std::uint16_t division_ = 0;
    std::vector<Track> tracks_;
    std::vector<Pending> queue_; // a heap: the earliest pending event of every unfinished track
};

/// "event 12 of track 1 (byte offset 345)"
std::string describeWhere(const SmfEvent& event);

} // namespace zelk::midi
