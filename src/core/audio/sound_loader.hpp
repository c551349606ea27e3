#pragma once

#include "audio/sound.hpp"
#include "audio/working_format.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace zelk {

class CheckedSoundFile;

/// Decodes the sound file at `path` and converts it to the working format: 24,000 Hz, then one
/// channel (mean of the channels), then signed 16-bit. No gain. The file must hold the format its
/// name announces (expectedSoundFormat: WAV, that is RIFF WAVE, WAVE_FORMAT_EXTENSIBLE or RF64,
/// for ".wav" and for a name that announces no format; FLAC for ".flac", ...), in any sample
/// format libsndfile decodes from it. A file already in the working format passes through bit
/// for bit, and a lossless file gives the same sound as a WAV file of the same samples. Throws
/// zelk::Error naming the file and the reason. The file is opened once (CheckedSoundFile).
Sound loadWorkingSound(const std::string& path);

/// Reads one WAV file in the working format: loadWorkingSound, or a stand-in with the same
/// contract (a cache of decoded sounds, a test that counts or holds decoding).
using SoundLoader = std::function<Sound(const std::string& path)>;

/// The working sound of a file its caller has already opened and checked: decoded from that
/// open file (CheckedSoundFile::decodeWorkingSound), or found where a stand-in keeps it (a cache
/// of decoded sounds), so that the file is not opened a second time.
using CheckedFileLoader = std::function<Sound(CheckedSoundFile& file)>;

/// The frame count that loadWorkingSound would return, read from the header alone without
/// decoding any sample; for a format whose header gives only an estimate (an MP3 file without
/// its encoder's tag), that estimate. Throws zelk::Error like loadWorkingSound when the file
/// does not open as the format its name announces.
std::int64_t probeWorkingFrameCount(const std::string& path);

} // namespace zelk
