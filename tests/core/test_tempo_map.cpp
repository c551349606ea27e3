// The one conversion from ticks to time: exact nanoseconds rounded up for the send schedule,
// and the event-by-event sum in seconds that the playing time is printed from.
#include "midi/smf_reader.hpp"
#include "midi/tempo_map.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zelk::midi::EventKind;
using zelk::midi::SmfEvent;
using zelk::midi::TempoMap;

constexpr std::uint32_t kNoTempo = 0;

/// An event at `tick`: a Set Tempo event when `micros` is given, otherwise a note.
struct Step {
    std::uint64_t tick;
    std::uint32_t micros = kNoTempo;
};

std::uint16_t smpte(int framesPerSecond, int ticksPerFrame) {
    return static_cast<std::uint16_t>(((256 - framesPerSecond) << 8) | ticksPerFrame);
}

TempoMap walk(std::uint16_t division, const std::vector<Step>& steps) {
    TempoMap tempo(division);
    for (const Step& step : steps) {
        std::array<std::uint8_t, 3> data{static_cast<std::uint8_t>(step.micros >> 16),
                                         static_cast<std::uint8_t>(step.micros >> 8),
                                         static_cast<std::uint8_t>(step.micros)};
        SmfEvent event;
        event.tick = step.tick;
        if (step.micros != kNoTempo) {
            event.kind = EventKind::Meta;
            event.type = 0x51;
            event.data = data;
        } else {
            event.kind = EventKind::Channel;
            event.type = 0x90;
            event.data = std::span(data).first(2);
        }
        tempo.advance(event);
    }
    return tempo;
}

struct Case {
    const char* name;
    std::uint16_t division;
    std::vector<Step> steps;
    std::int64_t nanos; ///< at the last step
    double seconds;
};

TEST(TempoMap, TicksToTimeAlongTheTempo) {
    const std::vector<Case> cases = {
        {"120 beats a minute until told", 480, {{480}}, 500'000'000, 0.5},
        {"a bank's 480 ticks at 60 beats a minute",
         480,
         {{0, 1'000'000}, {480}},
         1'000'000'000,
         1.0},
        {"a part of a nanosecond rounds up", 480, {{0, 1'000'000}, {1}}, 2'083'334, 1.0 / 480},
        {"a tempo change counts from the ticks after it",
         480,
         {{0, 1'000'000}, {480, 500'000}, {480}},
         1'000'000'000,
         1.0},
        {"a tempo change mid-file",
         480,
         {{0, 1'000'000}, {480, 500'000}, {960}},
         1'500'000'000,
         1.5},
        {"25 frames of 40 ticks", smpte(25, 40), {{1}}, 1'000'000, 0.001},
        {"29 frames stand for 29.97", smpte(29, 1), {{1}}, 33'366'667, 1.0 / 29.97},
        {"Set Tempo changes no SMPTE time",
         smpte(25, 40),
         {{0, 1'000'000}, {1000}},
         1'000'000'000,
         1.0},
        // Products beyond 64 bits on the way: 2^40 ticks times 5 * 10^8 ns.
        {"2^40 ticks", 480, {{1ull << 40}}, 1'145'324'612'266'666'667, 1145324612.2666667},
        // The longest delta time at the slowest tempo and one tick a quarter note: 4.5 * 10^18
        // ns, half the range of the nanoseconds.
        {"the longest delta at the slowest tempo",
         1,
         {{0, 0xFFFFFF}, {0x0FFFFFFF}},
         4'503'599'342'157'825'000,
         4503599342.157825},
    };
    for (const Case& c : cases) {
        const TempoMap tempo = walk(c.division, c.steps);
        EXPECT_EQ(tempo.nanos().count(), c.nanos) << c.name;
        EXPECT_DOUBLE_EQ(tempo.seconds(), c.seconds) << c.name;
    }
}

TEST(TempoMap, NanosecondsDoNotDriftOverManyEvents) {
    // 1000 s of one-tick steps at 480 ticks a second: rounding each step up would add a third
    // of a nanosecond per step, 160 µs in all.
    std::vector<Step> steps{{0, 1'000'000}};
    for (std::uint64_t tick = 1; tick <= 480'000; ++tick) {
        steps.push_back({tick});
    }
    EXPECT_EQ(walk(480, steps).nanos().count(), 1'000'000'000'000);
}

TEST(TempoMap, SecondsAreSummedEventByEventAsThePlayingTimeIsPrinted) {
    // 6 ticks are 0.0125 s exactly, a tie at three decimals: six one-tick steps summed have
    // always printed 0.012, one six-tick step 0.013.
    const auto printed = [](const TempoMap& tempo) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", tempo.seconds());
        return std::string(text);
    };
    EXPECT_EQ(printed(walk(480, {{0, 1'000'000}, {1}, {2}, {3}, {4}, {5}, {6}})), "0.012");
    EXPECT_EQ(printed(walk(480, {{0, 1'000'000}, {6}})), "0.013");
}

} // namespace
