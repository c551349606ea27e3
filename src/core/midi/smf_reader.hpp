// A Standard MIDI File reader for files of any origin: format 0 or 1, any number of tracks,
// running status, foreign chunks. It checks the file's structure and hands back every event of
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

struct SmfFile {
    int format = 0;
    int trackCount = 0;
    /// The header's division word as written: ticks per quarter note when bit 15 is clear,
    /// otherwise SMPTE frames per second and ticks per frame.
    std::uint16_t division = 0;
    /// Every event of every track, End of Track included, in the order a player sends them:
    /// by time, and at the same time by track, then by position in the track.
    std::vector<SmfEvent> events;
};

/// Parses `bytes`. Throws zelk::Error whose text starts with `name` and names the first
/// problem and where it is. The events' data points into `bytes`.
SmfFile parseSmf(std::span<const std::uint8_t> bytes, const std::string& name);

/// "event 12 of track 1 (byte offset 345)"
std::string describeWhere(const SmfEvent& event);

/// The time from the start to the last End of Track, in seconds, following every Set Tempo
/// event (120 beats per minute until the first one).
double playingSeconds(const SmfFile& file);

} // namespace zelk::midi
