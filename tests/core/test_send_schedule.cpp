// The send schedule: which messages a bank file gives a port, in which order and at which time
// for each pacing, with exact times worked out by hand from the file's ticks (480 to the second),
// the cable's 320 µs a byte and the minimum gap.
#include "encoder/sample_conv.hpp"
#include "error.hpp"
#include "send/pacing.hpp"
#include "send/send_schedule.hpp"
#include "send/send_timeline.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using zelk::send::Nanos;
using zelk::send::Pacing;

struct BankShape {
    std::int64_t samples = 0;
    int sounds = 0;
    bool reset = false;
    bool play = false;
};

Bytes bankFile(const BankShape& shape) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(shape.samples));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(i * 37);
    }
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> lengths;
    for (int k = 0; k < shape.sounds; ++k) {
        starts.push_back(shape.samples * k / shape.sounds);
        lengths.push_back(shape.samples * (k + 1) / shape.sounds - starts.back());
    }
    return zelk::buildBankFile(samples, shape.sounds, starts, lengths, shape.reset, shape.play);
}

std::vector<std::int64_t> sendTimes(const zelk::send::SendSchedule& schedule) {
    std::vector<std::int64_t> times;
    for (const auto& message : schedule.messages) {
        times.push_back(message.sendAt.count());
    }
    return times;
}

Pacing gapMs(double ms) {
    return Pacing::minimumGap(Nanos{static_cast<std::int64_t>(ms * 1'000'000)});
}

// 200 samples, one sound, reset and play: reset (8 bytes, tick 0), two sample-data messages (137
// bytes, ticks 1 and 2), one sample-setting message (14 bytes, tick 3) and the play command's
// four control changes (3 bytes each) at tick 483.
struct SmallBankCase {
    const char* name;
    Pacing pacing;
    std::vector<std::int64_t> times;
    std::int64_t duration;
};

class SmallBankSchedule : public testing::TestWithParam<SmallBankCase> {};

TEST_P(SmallBankSchedule, TimesAndDurationAreExact) {
    const auto& c = GetParam();
    const auto messages = zelk::send::bankMessages(bankFile({200, 1, true, true}), "small.mid");
    const auto schedule = zelk::send::scheduleSend(messages, c.pacing);
    EXPECT_EQ(sendTimes(schedule), c.times);
    EXPECT_EQ(schedule.duration.count(), c.duration);
    EXPECT_EQ(schedule.totalBytes, 8u + 2 * 137 + 14 + 4 * 3);
}

INSTANTIATE_TEST_SUITE_P(
    Pacings, SmallBankSchedule,
    testing::Values(
        // Ticks at 60 bpm, rounded up to the nanosecond: 1/480 s = 2,083,333.3 ns.
        SmallBankCase{"file",
                      Pacing::file(),
                      {0, 2'083'334, 4'166'667, 6'250'000, 1'006'250'000, 1'006'250'000,
                       1'006'250'000, 1'006'250'000},
                      1'006'250'000},
        // Each message holds the line 320 µs a byte: 8 → 2.56 ms, 137 → 43.84 ms, 14 → 4.48 ms,
        // 3 → 0.96 ms; the file's second before the play command is kept whole after that.
        SmallBankCase{"cable",
                      Pacing::cable(),
                      {0, 2'560'000, 46'400'000, 90'240'000, 1'090'240'000, 1'091'200'000,
                       1'092'160'000, 1'093'120'000},
                      1'093'120'000 + 960'000},
        SmallBankCase{"gap5ms",
                      gapMs(5),
                      {0, 5'000'000, 10'000'000, 15'000'000, 1'015'000'000, 1'020'000'000,
                       1'025'000'000, 1'030'000'000},
                      1'030'000'000},
        // A gap shorter than the file's own 2.08 ms changes nothing there.
        SmallBankCase{"gap1ms",
                      gapMs(1),
                      {0, 2'083'334, 4'166'667, 6'250'000, 1'006'250'000, 1'007'250'000,
                       1'008'250'000, 1'009'250'000},
                      1'009'250'000}),
    [](const auto& info) { return std::string(info.param.name); });

// A send held up once (the process stopped, the machine asleep): each message then goes as the
// timeline says, the held one `lateBy` after its due time and every other one on time (or
// `jitter` late, which must not add up). The times it went and the end it foresaw are exact.
struct HeldUpCase {
    const char* name;
    Pacing pacing;
    std::size_t held;
    std::int64_t lateBy;
    std::int64_t jitter;
    std::vector<std::int64_t> times;
    std::int64_t end;
};

class HeldUpSend : public testing::TestWithParam<HeldUpCase> {};

TEST_P(HeldUpSend, PacingAndPausesHoldAfterTheDelay) {
    const auto& c = GetParam();
    const auto messages = zelk::send::bankMessages(bankFile({200, 1, true, true}), "small.mid");
    const auto schedule = zelk::send::scheduleSend(messages, c.pacing);
    zelk::send::SendTimeline timeline(schedule);
    std::vector<std::int64_t> times;
    for (std::size_t i = 0; i < schedule.messages.size(); ++i) {
        const Nanos went = timeline.dueAt(i) + Nanos{i == c.held ? c.lateBy : c.jitter};
        times.push_back(went.count());
        timeline.sent(i, went);
    }
    EXPECT_EQ(times, c.times);
    EXPECT_EQ(timeline.end().count(), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Pacings, HeldUpSend,
    testing::Values(
        // The first sample-data message 1.5 s late: everything after it keeps its cable time
        // from there, and the second before the play command stays whole.
        HeldUpCase{"cable",
                   Pacing::cable(),
                   1,
                   1'500'000'000,
                   0,
                   {0, 1'502'560'000, 1'546'400'000, 1'590'240'000, 2'590'240'000, 2'591'200'000,
                    2'592'160'000, 2'593'120'000},
                   2'594'080'000},
        HeldUpCase{"gap5ms",
                   gapMs(5),
                   2,
                   1'500'000'000,
                   0,
                   {0, 5'000'000, 1'510'000'000, 1'515'000'000, 2'515'000'000, 2'520'000'000,
                    2'525'000'000, 2'530'000'000},
                   2'530'000'000},
        // The file's timing keeps every message at its place in the file's time: what is
        // overdue goes at once, what is not yet due waits for its time.
        HeldUpCase{"file",
                   Pacing::file(),
                   1,
                   500'000'000,
                   0,
                   {0, 502'083'334, 502'083'334, 502'083'334, 1'006'250'000, 1'006'250'000,
                    1'006'250'000, 1'006'250'000},
                   1'006'250'000},
        // Every wake-up a little late (under a millisecond): the send keeps its schedule and its
        // announced duration instead of drifting by the sum.
        HeldUpCase{"cableJitter",
                   Pacing::cable(),
                   0,
                   900'000,
                   900'000,
                   {900'000, 3'460'000, 47'300'000, 91'140'000, 1'091'140'000, 1'092'100'000,
                    1'093'060'000, 1'094'020'000},
                   1'093'120'000 + 960'000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SendSchedule, MessagesAreWholeWithTheirStatusBytes) {
    const Bytes file = bankFile({200, 1, true, true});
    const auto messages = zelk::send::bankMessages(file, "small.mid");
    ASSERT_EQ(messages.size(), 8u);
    EXPECT_EQ(messages[0].bytes, (Bytes{0xF0, 0x00, 0x48, 0x05, 0x7F, 0x00, 0x00, 0xF7}));
    EXPECT_EQ(messages[1].bytes.size(), 137u);
    EXPECT_EQ(messages[1].bytes.front(), 0xF0);
    EXPECT_EQ(messages[1].bytes.back(), 0xF7);
    EXPECT_EQ(messages[3].bytes,
              (Bytes{0xF0, 0x00, 0x48, 0x05, 0x7F, 0x31, 0, 0, 0, 0, 0, 0x01, 0x48, 0xF7}));
    EXPECT_EQ(messages[4].bytes, (Bytes{0xB0, 99, 11}));
    EXPECT_EQ(messages[7].bytes, (Bytes{0xB0, 38, 0}));
    // The bytes of every message, one after another, are the file's SysEx and channel events.
    std::size_t found = 0;
    for (const auto& m : messages) {
        found +=
            std::search(file.begin(), file.end(), m.bytes.begin() + 1, m.bytes.end()) != file.end();
    }
    EXPECT_EQ(found, messages.size());
}

// A bank without a reset starts with a message at tick 1: times count from the first message.
TEST(SendSchedule, TimesCountFromTheFirstMessage) {
    const auto messages = zelk::send::bankMessages(bankFile({128, 1, false, false}), "b.mid");
    const auto schedule = zelk::send::scheduleSend(messages, Pacing::file());
    EXPECT_EQ(sendTimes(schedule), (std::vector<std::int64_t>{0, 2'083'333}));
    EXPECT_EQ(schedule.duration.count(), 2'083'333);
    EXPECT_EQ(zelk::send::scheduleSend(messages, Pacing::cable()).duration.count(),
              137 * 320'000 + 14 * 320'000);
}

// A full bank: 1,200,000 samples in 32 sounds, 9,375 sample-data messages.
struct FullBankCase {
    const char* name;
    bool reset;
    bool play;
    Pacing pacing;
    std::size_t messages;
    std::int64_t duration;
};

class FullBankSchedule : public testing::TestWithParam<FullBankCase> {};

TEST_P(FullBankSchedule, Duration) {
    const auto& c = GetParam();
    const auto messages =
        zelk::send::bankMessages(bankFile({1'200'000, 32, c.reset, c.play}), "full.mid");
    const auto schedule = zelk::send::scheduleSend(messages, c.pacing);
    EXPECT_EQ(schedule.messages.size(), c.messages);
    EXPECT_EQ(schedule.duration.count(), c.duration);
}

INSTANTIATE_TEST_SUITE_P(
    Pacings, FullBankSchedule,
    testing::Values(
        // The last play command at tick 9,375 + 32 + 32 × 480 = 24,767.
        FullBankCase{"file", true, true, Pacing::file(), 9536, 51'597'916'667},
        // 9,375 × 43.84 ms + 31 × 4.48 ms (+ 2.56 ms after the reset) + 32 s of play commands.
        FullBankCase{"cable", true, true, Pacing::cable(), 9536, 443'234'560'000},
        FullBankCase{"gap5ms", true, true, gapMs(5), 9536, 79'515'000'000},
        // Without reset the first sample-data message (tick 1) is the start.
        FullBankCase{"fileBankOnly", false, false, Pacing::file(), 9407, 19'595'833'333},
        FullBankCase{"cableBankOnly", false, false, Pacing::cable(), 9407, 411'143'360'000},
        FullBankCase{"gap2500usBankOnly", false, false, gapMs(2.5), 9407, 23'515'000'000}),
    [](const auto& info) { return std::string(info.param.name); });

// Another tool's bank: division 96, a tempo change, a note under running status. The status
// byte goes with every message, and the times follow the tempo map.
TEST(SendSchedule, FollowsTheTempoMapAndWritesEveryStatusByte) {
    const Bytes track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,                   // 120 bpm
                         0x00, 0xF0, 0x07, 0x00, 0x48, 0x05, 0x7F, 0x00, 0x00, 0xF7, // reset at 0
                         0x60, 0x90, 0x3C, 0x40,                   // note on at 0.5 s
                         0x00, 0x3E, 0x40,                         // running status
                         0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, // 60 bpm at 1.0 s
                         0x30, 0x80, 0x3C, 0x00,                   // half a beat: 1.5 s
                         0x00, 0xFF, 0x2F, 0x00};
    Bytes file = {
        'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(track.size())};
    file.insert(file.end(), track.begin(), track.end());

    const auto messages = zelk::send::bankMessages(file, "other.mid");
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[1].bytes, (Bytes{0x90, 0x3C, 0x40}));
    EXPECT_EQ(messages[2].bytes, (Bytes{0x90, 0x3E, 0x40}));
    EXPECT_EQ(messages[3].bytes, (Bytes{0x80, 0x3C, 0x00}));
    const auto schedule = zelk::send::scheduleSend(messages, Pacing::file());
    EXPECT_EQ(sendTimes(schedule),
              (std::vector<std::int64_t>{0, 500'000'000, 500'000'000, 1'500'000'000}));
}

TEST(SendSchedule, RefusesBeforeAnythingIsScheduled) {
    const Bytes whole = bankFile({300, 1, true, false});
    const Bytes damaged(whole.begin(), whole.end() - 30); // cut inside the last message
    try {
        zelk::send::bankMessages(damaged, "damaged.mid");
        FAIL() << "a damaged bank was accepted";
    } catch (const zelk::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("damaged.mid: ", 0), 0u) << e.what();
    }

    // A foreign System Exclusive message in two packets (F0 … then F7 … F7) is no whole message.
    const Bytes track = {0x00, 0xF0, 0x07, 0x00, 0x48, 0x05, 0x7F, 0x00, 0x00, 0xF7, 0x00, 0xF0,
                         0x02, 0x43, 0x10, 0x00, 0xF7, 0x02, 0x20, 0xF7, 0x00, 0xFF, 0x2F, 0x00};
    Bytes split = {
        'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(track.size())};
    split.insert(split.end(), track.begin(), track.end());
    try {
        zelk::send::bankMessages(split, "split.mid");
        FAIL() << "a split System Exclusive message was accepted";
    } catch (const zelk::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("split.mid: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("one whole message"), std::string::npos) << e.what();
    }

    EXPECT_THROW(zelk::send::bankMessagesFromFile("/nonexistent/bank.mid"), zelk::Error);
}

TEST(Pacing, ParsesWhatTheCommandLineAccepts) {
    const struct {
        const char* text;
        Pacing pacing;
    } good[] = {{"file", Pacing::file()},
                {"cable", Pacing::cable()},
                {"5", gapMs(5)},
                {"2.5", gapMs(2.5)},
                {"0.001", Pacing::minimumGap(Nanos{1000})},
                {"0", Pacing::minimumGap(Nanos{0})},
                {"1000", gapMs(1000)}};
    for (const auto& g : good) {
        EXPECT_EQ(zelk::send::parsePacing(g.text), g.pacing) << g.text;
        EXPECT_EQ(zelk::send::pacingText(zelk::send::parsePacing(g.text)), g.text);
    }
    for (const char* bad :
         {"", ".", "-1", "1e3", "nan", "2.5555", "1000.001", "5ms", "Cable", "1.2.3", "99999999"}) {
        EXPECT_THROW(zelk::send::parsePacing(bad), zelk::Error) << bad;
    }
}

} // namespace
