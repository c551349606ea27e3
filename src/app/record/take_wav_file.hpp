#pragma once

// A take written to disk as it arrives. Conventions: samples are interleaved floats in
// [-1, 1]; counts are in frames (one sample per channel); the file is a plain 44-byte-header
// PCM WAV at the input's own rate and channel count, 16 or 24 bits, with a chunk of this
// program's own before the data that marks it as unfinished until finish() (see take_header).
//
// The header's sizes are rewritten every so often while the take grows, so that a window that
// dies mid-take leaves a file that plays up to shortly before; repairTakeHeader() fixes the rest.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace zelk::record {

struct TakeFormat {
    std::uint32_t rate = 48000;
    std::uint16_t channels = 1;
    std::uint16_t bits = 16; // 16 or 24
};

class TakeWavFile {
  public:
    // Creates the file; never replaces one that exists. On failure returns null and says why.
    static std::unique_ptr<TakeWavFile> create(const std::filesystem::path& path,
                                               const TakeFormat& format, std::string& error);
    ~TakeWavFile();
    TakeWavFile(const TakeWavFile&) = delete;
    TakeWavFile& operator=(const TakeWavFile&) = delete;

    bool append(const float* interleaved, std::size_t frames, std::string& error);
    // Fixes the header for the last time and closes the file.
    bool finish(std::string& error);
    // Closes and deletes the file: a cancelled take leaves nothing behind.
    void discard();

    std::uint64_t framesWritten() const { return frames_; }
    /// The last failed write found no room: the disk (or the user's share of it) is full.
    bool diskFull() const { return diskFull_; }
    const std::filesystem::path& path() const { return path_; }
    const TakeFormat& format() const { return format_; }

  private:
    TakeWavFile(int fd, std::filesystem::path path, const TakeFormat& format);
    bool writeHeader(std::string& error);
    void writeFailed(std::string& error);
    std::size_t frameBytes() const;

    int fd_;
    std::filesystem::path path_;
    TakeFormat format_;
    std::uint64_t frames_ = 0;
    std::uint64_t framesAtLastHeader_ = 0;
    bool writeFailed_ = false;
    bool diskFull_ = false;
};

// Bytes of the header TakeWavFile writes (RIFF, fmt, the mark, data's own 8); the PCM data
// follows it.
inline constexpr std::size_t kTakeHeaderBytes = 68;

} // namespace zelk::record
