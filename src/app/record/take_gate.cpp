/*
 * Decides frame by frame what part of the input belongs to a take and when the take is over.
 * feed() holds quiet frames in a short pre-roll until the start level is reached, then passes
 * frames on through take(), which keeps to the frame limit. Once end_ is set, feed() takes nothing
 * more.
 */
#include "record/take_gate.hpp"

#include <cmath>

namespace zelk::record {

// For amplitudes, 20 dB is a factor of ten: -40 dB gives 0.01 and 0 dB gives 1.0.
double linearFromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

TakeGate::TakeGate(const GateSettings& settings) : settings_(settings) {
    startLevel_ = static_cast<float>(linearFromDb(settings.startThresholdDb.value_or(-200.0)));
    silenceLevel_ = static_cast<float>(linearFromDb(settings.silenceThresholdDb));
    preRollFrames_ =
        static_cast<std::uint64_t>(std::lround(settings.preRollSeconds * settings.rate));
    // At least one frame, because zero means no silence stop in feed().
    if (settings.silenceStopSeconds)
        silenceFrames_ =
            std::max<std::uint64_t>(1, std::llround(*settings.silenceStopSeconds * settings.rate));
    started_ = !settings.startThresholdDb.has_value();
}

void TakeGate::setMaxFrames(std::uint64_t frames) {
    settings_.maxFrames = frames;
    if (taken_ >= frames && end_ == GateEnd::None)
        end_ = GateEnd::FreeTimeUsed;
}

float TakeGate::framePeak(const float* frame) const {
    float peak = 0;
    for (std::uint16_t c = 0; c < settings_.channels; ++c)
        peak = std::max(peak, std::fabs(frame[c]));
    return peak;
}

void TakeGate::take(const float* frame, std::vector<float>& out) {
    // Checked before as well as after adding, so that a limit of zero takes nothing and the last
    // allowed frame already ends the take.
    if (taken_ >= settings_.maxFrames) {
        end_ = GateEnd::FreeTimeUsed;
        return;
    }
    out.insert(out.end(), frame, frame + settings_.channels);
    ++taken_;
    if (taken_ >= settings_.maxFrames)
        end_ = GateEnd::FreeTimeUsed;
}

std::vector<float> TakeGate::feed(const float* interleaved, std::size_t frames) {
    std::vector<float> out;
    const std::size_t channels = settings_.channels;
    for (std::size_t i = 0; i < frames && end_ == GateEnd::None; ++i) {
        const float* frame = interleaved + i * channels;
        const float peak = framePeak(frame);
        if (!started_) {
            if (peak < startLevel_) {
                preRoll_.insert(preRoll_.end(), frame, frame + channels);
                // With room for 2 stereo frames, a third brings 6 values against 4, and the oldest
                // 2 go.
                if (preRoll_.size() > preRollFrames_ * channels)
                    preRoll_.erase(preRoll_.begin(), preRoll_.begin() + channels);
                continue;
            }
            started_ = true;
            // What came just before the threshold was crossed opens the take.
            std::vector<float> before(preRoll_.begin(), preRoll_.end());
            preRoll_.clear();
            for (std::size_t f = 0; f * channels < before.size() && end_ == GateEnd::None; ++f)
                take(before.data() + f * channels, out);
            // The pre-roll alone can reach the limit; the frame that crossed the threshold is then
            // left out.
            if (end_ != GateEnd::None)
                break;
        }
        take(frame, out);
        if (silenceFrames_ == 0)
            continue;
        // One loud frame starts the count again. The quiet frames counted here are already in the
        // take.
        quietRun_ = peak < silenceLevel_ ? quietRun_ + 1 : 0;
        if (quietRun_ >= silenceFrames_ && end_ == GateEnd::None)
            end_ = GateEnd::Silence;
    }
    return out;
}

} // namespace zelk::record
