// The writer of a bank file: the sounds' samples, already laid one after the other, and the
// table of where each sound starts and how long it is, into one Standard MIDI File in memory.
//
// Samples are signed 16-bit values of the working format (24,000 Hz, one channel); starts and
// lengths count frames of it, from 0 at the first sample of the bank.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelk {

/// Lays out the whole bank file in memory. Throws zelk::Error when the sound table holds no
/// entry for some sound number below `song_number`.
std::vector<std::uint8_t> buildBankFile(std::span<const std::int16_t> samples, int song_number,
                                        std::span<const std::int64_t> start_addr_list,
                                        std::span<const std::int64_t> sample_num_list,
                                        bool isOutReset, bool isOutPlay);

} // namespace zelk
