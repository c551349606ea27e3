// WAV headers that lie: each file is refused, or read for what it really holds, by both the
// intake's check and the export's loader, in bounded time and memory. Every case runs in a
// child process so that its peak memory can be read on its own and a hang ends in a watchdog
// signal instead of a stuck test. The figures are printed, not asserted, except for a memory
// ceiling far above what any of these cases should take.
#include "audio/sound_loader.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "limits.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using zelktest::handMadeWavHeader;
using zelktest::TempDir;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
#else
constexpr bool kUnderSanitizer = false;
#endif

// Well under 100 MB for the whole child, test process included. A sanitizer's shadow
// memory and quarantine make the figure meaningless there, so it is only printed.
constexpr long kMemoryCeilingKiB = 100 * 1024;
// Far beyond the fraction of a second each case takes; only a hang reaches it.
constexpr unsigned kWatchdogSeconds = 60;

/// Writes `header` followed by `payload` bytes of a ramp, then extends the file with a hole to
/// `totalBytes` (when larger): a file of gigabytes that takes no disk space.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& header,
               std::size_t payload, std::int64_t totalBytes = 0) {
    std::vector<std::uint8_t> bytes = header;
    for (std::size_t i = 0; i < payload; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i * 7));
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    if (totalBytes > static_cast<std::int64_t>(bytes.size())) {
        ASSERT_EQ(::ftruncate(fd, totalBytes), 0);
    }
    ::close(fd);
}

/// What the check and the loader made of one file, measured in a child process.
struct Outcome {
    bool finished = false; ///< the child ended by itself, without a signal
    zelk::CheckStatus checkStatus = zelk::CheckStatus::Unreadable;
    std::int64_t checkFrames = -1;
    bool loaded = false; ///< loadWorkingSound returned instead of throwing
    std::int64_t loadedFrames = -1;
    double checkSeconds = 0.0;
    double loadSeconds = 0.0;
    long peakKiB = 0; ///< the child's peak resident memory
};

/// Runs checkFile and loadWorkingSound on `path` in a child process; the child sends back
/// its figures through a pipe.
Outcome checkAndLoadInChild(const std::string& path) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    Outcome outcome;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(kWatchdogSeconds);
        using Clock = std::chrono::steady_clock;
        std::ostringstream diag;
        const auto start = Clock::now();
        const zelk::CheckResult checked = zelk::checkFile(path, diag);
        const auto checkedAt = Clock::now();
        std::int64_t report[6] = {static_cast<std::int64_t>(checked.status), checked.frames, 0, -1};
        try {
            report[3] = zelk::loadWorkingSound(path).frameCount();
            report[2] = 1;
        } catch (const zelk::Error&) {
        }
        const auto loadedAt = Clock::now();
        using std::chrono::duration_cast;
        using std::chrono::microseconds;
        report[4] = duration_cast<microseconds>(checkedAt - start).count();
        report[5] = duration_cast<microseconds>(loadedAt - checkedAt).count();
        const bool sent = ::write(fds[1], report, sizeof report) == sizeof report;
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    std::int64_t report[6] = {};
    const bool received = ::read(fds[0], report, sizeof report) == sizeof report;
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    EXPECT_EQ(::wait4(pid, &status, 0, &usage), pid);
    outcome.peakKiB = usage.ru_maxrss;
    outcome.finished = received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << path << ": ended by signal " << WTERMSIG(status)
                      << (WTERMSIG(status) == SIGALRM ? " (watchdog: it hung)" : "");
    }
    outcome.checkStatus = static_cast<zelk::CheckStatus>(report[0]);
    outcome.checkFrames = report[1];
    outcome.loaded = report[2] == 1;
    outcome.loadedFrames = report[3];
    outcome.checkSeconds = static_cast<double>(report[4]) / 1e6;
    outcome.loadSeconds = static_cast<double>(report[5]) / 1e6;
    return outcome;
}

enum class Expect {
    Refused,         ///< the check refuses it as unreadable and the loader throws
    RefusedTooLong,  ///< the check refuses it by its length; the loader throws or stops early
    ReadWhatIsThere, ///< accepted with the frames actually present
};

struct HostileCase {
    const char* name;
    std::vector<std::uint8_t> header;
    std::size_t payload;     ///< bytes of samples actually written after the header
    std::int64_t totalBytes; ///< file size with the hole, 0 for none
    Expect expect;
    std::int64_t frames; ///< for ReadWhatIsThere
};

std::vector<HostileCase> hostileCases() {
    constexpr std::uint32_t k2GB = 2'000'000'000u;
    return {
        // About 2 GB of 24 kHz mono on disk, as a sparse file: the header alone refuses it.
        {"two_gigabytes_sparse", handMadeWavHeader(1, 24000, 16, k2GB), 4096,
         44 + std::int64_t{k2GB}, Expect::RefusedTooLong, 0},
        // The same at 8 kHz 8-bit, which the header probe converts to 6e9 frames.
        {"two_gigabytes_sparse_8bit", handMadeWavHeader(1, 8000, 8, k2GB), 4096,
         44 + std::int64_t{k2GB}, Expect::RefusedTooLong, 0},
        {"channels_65535", handMadeWavHeader(65535, 44100, 16, 4000), 4000, 0, Expect::Refused, 0},
        {"channels_4096", handMadeWavHeader(4096, 44100, 16, 65536), 65536, 0, Expect::Refused, 0},
        {"rate_1_hz", handMadeWavHeader(1, 1, 16, 4000), 4000, 0, Expect::Refused, 0},
        {"rate_0_hz", handMadeWavHeader(1, 0, 16, 4000), 4000, 0, Expect::Refused, 0},
        {"rate_2_ghz", handMadeWavHeader(1, 2'000'000'000u, 16, 4000), 4000, 0, Expect::Refused, 0},
        {"rate_4_ghz", handMadeWavHeader(1, 4'000'000'000u, 16, 4000), 4000, 0, Expect::Refused, 0},
        // The data chunk claims 1 MB; 200 bytes (100 frames) follow: a file cut off.
        {"data_longer_than_file", handMadeWavHeader(1, 24000, 16, 1'000'000), 200, 0,
         Expect::Refused, 0},
        // 2 GB is the length a writer that could not seek back leaves: what follows is read.
        {"data_2gb_in_a_small_file", handMadeWavHeader(1, 24000, 16, k2GB), 200, 0,
         Expect::ReadWhatIsThere, 100},
        // Channels that do not divide the data: the last partial frame is dropped.
        {"data_stereo_odd", handMadeWavHeader(2, 48000, 16, 4002), 4002, 0, Expect::ReadWhatIsThere,
         500},
    };
}

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileHeader : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileHeader, IsRefusedOrReadInBoundedTimeAndMemory) {
    const HostileCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(std::string(c.name) + ".wav");
    writeFile(path, c.header, c.payload, c.totalBytes);

    const Outcome o = checkAndLoadInChild(path);
    ASSERT_TRUE(o.finished) << "the check or the loader did not return";
    std::printf("[ figures  ] %-26s check %.3f s, export's load %.3f s, peak %.1f MiB\n", c.name,
                o.checkSeconds, o.loadSeconds, static_cast<double>(o.peakKiB) / 1024.0);

    switch (c.expect) {
    case Expect::Refused:
        EXPECT_EQ(o.checkStatus, zelk::CheckStatus::Unreadable);
        EXPECT_FALSE(o.loaded) << "loaded " << o.loadedFrames << " frames";
        break;
    case Expect::RefusedTooLong:
        EXPECT_EQ(o.checkStatus, zelk::CheckStatus::TooLong);
        // The export's loader has no probe in front of it: it must stop on its own, or give
        // the little that is really there.
        if (o.loaded) {
            EXPECT_LE(o.loadedFrames, 10 * zelk::FRAME_NUM_MAX);
        }
        break;
    case Expect::ReadWhatIsThere:
        EXPECT_EQ(o.checkStatus, zelk::CheckStatus::Ok);
        EXPECT_EQ(o.checkFrames, c.frames);
        EXPECT_TRUE(o.loaded);
        EXPECT_EQ(o.loadedFrames, c.frames);
        break;
    }
    if (!kUnderSanitizer) {
        EXPECT_LT(o.peakKiB, kMemoryCeilingKiB);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileHeader, testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
