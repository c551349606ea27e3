// A damaged file can make libsndfile ask for the bytes at its end tens of thousands of times;
// each such read is answered without asking the system. The positioned reads are counted by
// standing in for the C library's pread in this test program, which the core links statically.
#include "audio/sound_loader.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "temp_dir.hpp"

#include <atomic>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/types.h>

#ifndef ZELK_FUZZ_DIR
#error "ZELK_FUZZ_DIR must name the fuzz folder of the source tree"
#endif

namespace {

std::atomic<long> systemReads{0};

using PreadFunction = ssize_t (*)(int, void*, size_t, off_t);

PreadFunction realPread(const char* name) {
    return reinterpret_cast<PreadFunction>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Both names, as the headers may send a call to either.
extern "C" ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
    static const PreadFunction next = realPread("pread");
    ++systemReads;
    return next(fd, buf, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
    static const PreadFunction next = realPread("pread64");
    ++systemReads;
    return next(fd, buf, count, offset);
}

namespace {

/// The positioned reads that checking then loading `path` takes, as a drop does.
long readsToCheckAndLoad(const std::string& path) {
    systemReads = 0;
    std::ostringstream diag;
    zelk::checkFile(path, diag);
    try {
        zelk::loadWorkingSound(path);
    } catch (const zelk::Error&) {
    }
    return systemReads;
}

TEST(ReadsPastEnd, ADamagedAiffFileIsRefusedWithAFewReads) {
    zelktest::TempDir dir;
    const std::string path = dir.file("damaged.aiff");
    std::filesystem::copy_file(
        std::string(ZELK_FUZZ_DIR) + "/regressions/formats/aiff_reads_past_end.aiff", path);
    std::ostringstream diag;
    EXPECT_FALSE(zelk::checkFile(path, diag).ok());
    // Each reading opens the file, checks a header or two and fills the read-ahead once; it
    // took over 60,000 reads when every question at the end went to the system.
    const long reads = readsToCheckAndLoad(path);
    EXPECT_GT(reads, 0) << "the reads were not counted";
    EXPECT_LT(reads, 40);
}

} // namespace
