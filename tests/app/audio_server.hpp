// A private PulseAudio server for one test program: a null sink at 24,000 Hz, one channel,
// signed 16-bit, whose monitor a recorder reads back. Everything lives in a temporary folder
// (its own runtime folder and home), so nothing of the machine's own audio is touched or
// reached. Started and stopped by process id; every wait has a limit, so a test never hangs.
#pragma once

#include "temp_dir.hpp"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zelktest {

/// Points this process's audio clients (Qt Multimedia, pactl, parecord) at a server in `dir`
/// that may or may not run. Call before anything touches the audio system.
void useAudioServerIn(const std::string& dir);

class AudioServer {
  public:
    static constexpr const char* kSink = "zsink";

    /// Starts the server and waits until it answers (at most 10 s). Check running().
    AudioServer();
    /// Stops it with SIGTERM (SIGKILL after 5 s).
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    bool running() const { return pid_ > 0; }
    /// What went wrong when it is not running.
    const std::string& failure() const { return failure_; }
    /// Ends the server at once, as a crash would.
    void kill();

  private:
    TempDir dir_;
    pid_t pid_ = -1;
    std::string failure_;
};

/// Records the sink's monitor into a raw file while it lives.
class MonitorRecorder {
  public:
    /// Starts parecord and waits until the server lists its stream (at most 10 s).
    explicit MonitorRecorder(const std::string& rawPath);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    bool recording() const { return pid_ > 0 && ready_; }
    /// Stops with SIGINT, as a user's Ctrl+C, and returns the samples recorded.
    std::vector<std::int16_t> finish();

  private:
    std::string rawPath_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

/// Where `needle` starts in `haystack`, exactly sample for sample, or -1.
std::int64_t findSamples(const std::vector<std::int16_t>& haystack,
                         const std::vector<std::int16_t>& needle);

} // namespace zelktest
