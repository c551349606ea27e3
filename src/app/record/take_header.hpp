#pragma once

// The header of a take, and the repair of a take whose window died before its header was fixed
// for the last time. Sizes are in bytes of PCM data.
//
// A take is marked as unfinished while it is written: a chunk of this program's own between the
// format and the data, which every reader skips. Finishing a take (or repairing a killed one)
// turns the mark into a JUNK chunk of the same size. Only a file that carries the mark is ever
// opened for writing: another program's WAV, or a link, in the take folder is never changed.

#include "record/take_wav_file.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zelk::record {

std::array<unsigned char, kTakeHeaderBytes>
takeHeaderBytes(const TakeFormat& format, std::uint64_t dataBytes, bool unfinished);

// Intact: a finished take. NotATake: anything else that is not a take being written (another
// program's file, a link, a folder); nothing of it was opened for writing.
enum class TakeRepair { Intact, Repaired, NotATake, Failed };

// Makes the unfinished take open as `fd` exact and unmarks it: its data is every whole frame the
// file holds (a trailing part of a frame dropped), unless what follows the data its header counts
// reads as RIFF chunks, which another program added and which are never taken for sound.
TakeRepair finishTakeAt(int fd);

// Opens the file without following a link and repairs it if it carries the unfinished mark.
TakeRepair repairTakeHeader(const std::filesystem::path& path);

// Whether the file (not through a link) is a take marked as still being written.
bool isUnfinishedTake(const std::filesystem::path& path);

// Repairs every marked .wav in the folder; returns the files that were repaired.
std::vector<std::filesystem::path> repairTakesIn(const std::filesystem::path& folder);

} // namespace zelk::record
