// The sample bank as it travels in the MIDI file: the one description of its byte layout,
// shared by the writer, the reader and everything that looks into a bank message. Sample data
// and sound settings travel in System Exclusive messages whose data bytes open with the maker
// id 00 48 05, the device byte 7F and a command byte; every number wider than 7 bits is split
// into 7-bit groups, most significant first.
//
// Offsets and sizes count the data bytes of a message: without the opening 0xF0 and the closing
// 0xF7. The codes themselves are the 7-bit µ-law codec's (zelklib/ulaw.hpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelk::bank {

/// Maker id and device byte: the first data bytes of every bank message.
inline constexpr std::array<std::uint8_t, 4> kMessageHeader = {0x00, 0x48, 0x05, 0x7F};
/// The maker id alone, 00 48 05: a message that opens with it is a bank message, to be checked
/// as one (a wrong device byte is then a damaged bank message, not a foreign one).
inline constexpr std::size_t kMakerIdBytes = 3;
inline constexpr std::size_t kDeviceAt = kMakerIdBytes;
/// The header without the command byte, which comes right after it.
inline constexpr std::size_t kHeaderBytes = kMessageHeader.size();
inline constexpr std::size_t kCommandAt = kHeaderBytes;
/// The header with the command byte: the shortest a bank message can be.
inline constexpr std::size_t kHeaderAndCommandBytes = kCommandAt + 1;
/// The first byte after the command, where every command's own fields begin.
inline constexpr std::size_t kFieldsAt = kHeaderAndCommandBytes;

inline constexpr std::uint8_t kCommandReset = 0x00;
inline constexpr std::uint8_t kCommandSampleData = 0x30;
inline constexpr std::uint8_t kCommandSampleSetting = 0x31;

/// Reset: one byte 0x00 after the command.
inline constexpr std::size_t kResetValueAt = kFieldsAt;
inline constexpr std::uint8_t kResetValue = 0x00;
inline constexpr int kResetDataBytes = 6;
static_assert(kResetValueAt + 1 == kResetDataBytes);

/// Sample data: a 14-bit section index in two 7-bit groups, then the section's codes.
inline constexpr int kSectionSamples = 128;
inline constexpr std::size_t kSectionIndexAt = kFieldsAt;
inline constexpr std::size_t kSectionIndexBytes = 2;
inline constexpr std::size_t kCodesAt = kSectionIndexAt + kSectionIndexBytes;
inline constexpr int kSampleDataBytes = 135;
static_assert(kCodesAt + kSectionSamples == kSampleDataBytes);
inline constexpr std::uint8_t kFillCode = 64; // the zero level, after the last sound

/// Sample setting: the sound number, then its start address and its length in samples, each a
/// 21-bit number in three 7-bit groups.
inline constexpr std::size_t kSoundNumberAt = kFieldsAt;
inline constexpr std::size_t kStartAt = kSoundNumberAt + 1;
inline constexpr std::size_t kAddressBytes = 3;
inline constexpr std::size_t kLengthAt = kStartAt + kAddressBytes;
inline constexpr int kSampleSettingDataBytes = 12;
static_assert(kLengthAt + kAddressBytes == kSampleSettingDataBytes);

inline constexpr std::uint16_t kDivision = 480;          // ticks per quarter note
inline constexpr std::uint32_t kTempoMicros = 1'000'000; // 60 beats per minute
inline constexpr std::uint32_t sysex_step = 1;           // ticks between bank messages
inline constexpr std::uint32_t kPlayCommandDelta = 480;  // one second at the file's tempo

/// Play command: four control changes on channel 1.
inline constexpr int kPlayChannel = 1;
inline constexpr int kControllerNrpnMsb = 99;
inline constexpr int kControllerNrpnLsb = 98;
inline constexpr int kControllerDataEntryMsb = 6;
inline constexpr int kControllerDataEntryLsb = 38;
inline constexpr int kPlayNrpnMsbValue = 11;

} // namespace zelk::bank
