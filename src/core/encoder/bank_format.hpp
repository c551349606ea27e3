// The sample bank as it travels in the MIDI file: constants shared by the writer and the
// reader. Sample data and sound settings travel in System Exclusive messages that open with
// the data bytes 00 48 05 7F and a command byte; every number wider than 7 bits is split into
// 7-bit groups, most significant first.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::bank {

inline constexpr std::array<std::uint8_t, 4> kMessageHeader = {0x00, 0x48, 0x05, 0x7F};

inline constexpr std::uint8_t kCommandReset = 0x00;
inline constexpr std::uint8_t kCommandSampleData = 0x30;
inline constexpr std::uint8_t kCommandSampleSetting = 0x31;

/// Data bytes of each message, without 0xF0 and 0xF7.
inline constexpr int kResetDataBytes = 6;
inline constexpr int kSampleDataBytes = 135;
inline constexpr int kSampleSettingDataBytes = 12;

inline constexpr int kSectionSamples = 128;
inline constexpr std::uint8_t kFillCode = 64; // the zero level
inline constexpr double kMu = 127.0;

inline constexpr std::uint16_t kDivision = 480;            // ticks per quarter note
inline constexpr std::uint32_t kTempoMicros = 1'000'000;   // 60 beats per minute
inline constexpr std::uint32_t sysex_step = 1;             // ticks between bank messages
inline constexpr std::uint32_t kPlayCommandDelta = 480;    // one second at the file's tempo

/// Play command: four control changes on channel 1.
inline constexpr int kPlayChannel = 1;
inline constexpr int kControllerNrpnMsb = 99;
inline constexpr int kControllerNrpnLsb = 98;
inline constexpr int kControllerDataEntryMsb = 6;
inline constexpr int kControllerDataEntryLsb = 38;
inline constexpr int kPlayNrpnMsbValue = 11;

} // namespace zelk::bank
