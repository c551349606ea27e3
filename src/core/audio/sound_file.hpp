#pragma once

#include "audio/sound_formats.hpp"
#include "file/file_descriptor.hpp"
#include "file/file_stamp.hpp"

#include <cstdint>
#include <sndfile.h>
#include <string>
#include <vector>

namespace zelk {

/// A file opened for decoding with libsndfile. libsndfile's own file access reads 8 KiB at a
/// time with a seek before many reads; here the bytes come through a 64 KiB buffer filled by
/// positioned reads, which roughly halves the cost of reading a file from the page cache.
/// The file's length when it was opened is its end: a read there or past it is answered as the
/// end without a system call, and no read-ahead reaches past it.
/// Only regular files are opened (not folders, pipes or devices), and never with a blocking
/// open, so that a named pipe given as a sound cannot stall the program.
class SoundFile {
  public:
    /// Opens `path` and reads its header; `expected` is the format its name announces, which a
    /// refusal names ("cannot be read as a FLAC file"). Throws zelk::Error naming the file and
    /// the reason.
    SoundFile(const std::string& path, const SoundFormat& expected);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    SNDFILE* get() const { return file_; }
    const SF_INFO& info() const { return info_; }
    /// Which file was opened and how it was at that moment, whatever its name points to now.
    const FileStamp& stamp() const { return stamp_; }
    /// The system's text for a failed read since opening (libsndfile takes it for the end of
    /// the file), or an empty text.
    std::string readError() const;

  private:
    static sf_count_t getFileLength(void* self);
    static sf_count_t seek(sf_count_t offset, int whence, void* self);
    static sf_count_t read(void* dst, sf_count_t count, void* self);
    static sf_count_t write(const void* src, sf_count_t count, void* self);
    static sf_count_t tell(void* self);

    FileDescriptor fd_;
    FileStamp stamp_;
    std::int64_t size_ = 0;
    std::int64_t pos_ = 0;         ///< where libsndfile reads next
    std::int64_t bufferStart_ = 0; ///< file offset of buffer_[0]
    std::size_t bufferLength_ = 0; ///< valid bytes in buffer_
    std::vector<char> buffer_;
    int readErrno_ = 0;
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
};

} // namespace zelk
