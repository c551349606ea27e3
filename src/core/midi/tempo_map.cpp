/*
 * Turns ticks into elapsed time by adding, event by event, the ticks since the previous event
 * times the length of one tick. Two sums run side by side, an exact integer one and a
 * floating-point one, at a rate the constructor sets and tempo events change.
 */
#include "midi/tempo_map.hpp"

namespace zelk::midi {

namespace {

constexpr std::uint8_t kMetaSetTempo = 0x51;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kNanosPerMicro = 1'000;
constexpr std::int64_t kDefaultMicrosPerQuarter = 500'000; // 120 beats per minute

} // namespace

TempoMap::TempoMap(std::uint16_t division) : ticksPerQuarter_((division & 0x8000) == 0) {
    if (ticksPerQuarter_) {
        nanosNumerator_ = kDefaultMicrosPerQuarter * kNanosPerMicro;
        ticksDenominator_ = division;
        secondsNumerator_ = kDefaultMicrosPerQuarter;
        secondsDenominator_ = 1e6 * division;
        return;
    }
    // The high byte is a negative frame rate: 0xE728 means 25 frames of 40 ticks, so a tick lasts
    // one millisecond.
    const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    const bool dropFrame = framesPerSecond == 29; // 30000/1001 frames per second
    nanosNumerator_ = kNanosPerSecond * (dropFrame ? 1001 : 1);
    ticksDenominator_ =
        static_cast<std::int64_t>(dropFrame ? 30000 : framesPerSecond) * ticksPerFrame;
    secondsNumerator_ = 1.0;
    secondsDenominator_ = (dropFrame ? 29.97 : framesPerSecond) * ticksPerFrame;
}

void TempoMap::advance(const SmfEvent& event) {
    // The subtraction is unsigned, so ticks must not fall from one event to the next.
    const std::uint64_t ticks = event.tick - lastTick_;
    lastTick_ = event.tick;
    scaledNanos_ += static_cast<__int128>(ticks) * nanosNumerator_;
    seconds_ += static_cast<double>(ticks) * secondsNumerator_ / secondsDenominator_;
    if (ticksPerQuarter_ && event.kind == EventKind::Meta && event.type == kMetaSetTempo &&
        event.data.size() == 3) {
        const std::int64_t micros = (event.data[0] << 16) | (event.data[1] << 8) | event.data[2];
        // Changed after the ticks before this event were added at the old rate. The denominator
        // stays as it is, so the sum so far keeps its unit.
        nanosNumerator_ = micros * kNanosPerMicro;
        secondsNumerator_ = static_cast<double>(micros);
    }
}

std::chrono::nanoseconds TempoMap::nanos() const {
    // Adding the denominator less one rounds up: one tick at 480 per quarter and the default tempo
    // is 1,041,666.67 ns and gives 1,041,667.
    return std::chrono::nanoseconds{
        static_cast<std::int64_t>((scaledNanos_ + ticksDenominator_ - 1) / ticksDenominator_)};
}

} // namespace zelk::midi
