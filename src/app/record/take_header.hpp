#pragma once

// The 44-byte header of a take, and the repair of a take whose window died before its header
// was fixed for the last time. Sizes are in bytes of PCM data.

#include "record/take_wav_file.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zelk::record {

std::array<unsigned char, kTakeHeaderBytes> takeHeaderBytes(const TakeFormat& format,
                                                            std::uint64_t dataBytes);

enum class TakeRepair { Intact, Repaired, NotATake, Failed };

// Sets the header's sizes from the file's length (whole frames only, a trailing part of a frame
// dropped). Files not shaped as TakeWavFile writes them are left untouched.
TakeRepair repairTakeHeader(const std::filesystem::path& path);

// Repairs every .wav in the folder; returns the files that were repaired.
std::vector<std::filesystem::path> repairTakesIn(const std::filesystem::path& folder);

} // namespace zelk::record
