#pragma once

// Decides which of the arriving frames belong to the take: it may wait for the input to reach a
// threshold (keeping a little before it, so the attack is whole), it ends the take when the
// free time is used up, and it may end it after a stretch of silence. Conventions: interleaved
// floats in [-1, 1]; every count in frames; levels in dBFS (0 = full scale).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace zelk::record {

struct GateSettings {
    std::uint32_t rate = 48000;
    std::uint16_t channels = 1;
    std::uint64_t maxFrames = 0;              // the free time, in frames of the input
    std::optional<double> startThresholdDb;   // none: the take starts at once
    std::optional<double> silenceStopSeconds; // none: silence never ends the take
    double silenceThresholdDb = -40.0;
    double preRollSeconds = 0.010;
};

enum class GateEnd { None, FreeTimeUsed, Silence };

class TakeGate {
  public:
    explicit TakeGate(const GateSettings& settings);

    // Returns the frames of this block that go into the take, interleaved.
    std::vector<float> feed(const float* interleaved, std::size_t frames);

    /// The free time changed while the take runs: a take already that long ends now.
    void setMaxFrames(std::uint64_t frames);

    bool started() const { return started_; }
    GateEnd ended() const { return end_; }
    std::uint64_t framesTaken() const { return taken_; }

  private:
    float framePeak(const float* frame) const;
    void take(const float* frame, std::vector<float>& out);

    GateSettings settings_;
    float startLevel_ = 0;
    float silenceLevel_ = 0;
    std::uint64_t preRollFrames_ = 0;
    std::uint64_t silenceFrames_ = 0;
    std::deque<float> preRoll_;
    bool started_ = false;
    GateEnd end_ = GateEnd::None;
    std::uint64_t taken_ = 0;
    std::uint64_t quietRun_ = 0;
};

double linearFromDb(double db);

} // namespace zelk::record
