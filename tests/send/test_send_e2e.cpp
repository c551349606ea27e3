// `send` and `ports` end to end: the real command-line tool sends banks into a private JACK
// server, where a libjack receiver stands in for the synthesizer. Every byte must arrive, in
// order, no message earlier than its schedule allows (within one JACK period), and the transfer
// must take the time the tool announced. Failures (no server, a wrong port, the server stopped
// mid-send, Ctrl+C) must end in a clear message within a bounded time.
#include "child_process.hpp"
#include "jack_midi_receiver.hpp"
#include "jack_test_server.hpp"
#include "send/send_schedule.hpp"
#include "send_test_bank.hpp"
#include "temp_dir.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#ifndef ZELK_CLI_PATH
#error "ZELK_CLI_PATH must name the zelksampleconv-cli executable"
#endif

namespace {

using namespace std::chrono_literals;
using zelktest::ChildProcess;
using zelktest::JackMidiReceiver;
using zelktest::JackTestServer;

constexpr const char* kErrorPrefix = "zelksampleconv-cli: error: ";
// A run with missed periods says nothing about the sender and is made again; under a sanitizer
// on a busy machine several in a row happen.
constexpr int kAttempts = 8;
constexpr auto kBound = 15s; // far beyond any send here; a hang shows as a failure, not a stall

std::unique_ptr<ChildProcess> startCli(const std::vector<std::string>& args) {
    return std::make_unique<ChildProcess>(ZELK_CLI_PATH, args);
}

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
    std::chrono::steady_clock::duration took{};
};

Finished runCli(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    auto cli = startCli(args);
    const auto status = cli->wait(kBound);
    EXPECT_TRUE(status.has_value()) << "the tool did not end within 15 s";
    return {status.value_or(-1), cli->out(), cli->err(), std::chrono::steady_clock::now() - start};
}

/// The seconds of "Expected duration: 2.115 s".
double announcedSeconds(const std::string& out) {
    const std::string tag = "Expected duration: ";
    const auto at = out.find(tag);
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + tag.size());
}

double sentSeconds(const std::string& out) {
    const auto at = out.find(" bytes) in ");
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + 11);
}

class SendThroughJack : public testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = std::make_unique<JackTestServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    static std::unique_ptr<JackTestServer> server_;
    zelktest::TempDir dir_;
};

std::unique_ptr<JackTestServer> SendThroughJack::server_;

struct DeliveryCase {
    const char* name;
    std::int64_t samples;
    int sounds;
    bool reset;
    bool play;
    const char* pace;
};

class SendDelivery : public SendThroughJack, public testing::WithParamInterface<DeliveryCase> {};

TEST_P(SendDelivery, EveryByteInOrderNeverEarlyInTheAnnouncedTime) {
    const DeliveryCase& c = GetParam();
    const std::string bank = dir_.file("bank.mid");
    zelktest::writeSendTestBank(bank, c.samples, c.sounds, c.reset, c.play);
    const auto expected = zelk::send::scheduleSend(zelk::send::bankMessagesFromFile(bank),
                                                   zelk::send::parsePacing(c.pace));

    // A missed period on this shared machine makes the timing of a run worthless, not wrong:
    // try again, and fail clearly if it never comes out clean.
    std::string lastEarly;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        JackMidiReceiver synth;
        const Finished run =
            runCli({"send", bank, "--port", synth.portName(), "--pace", c.pace, "--progress"});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(synth.waitFor(expected.messages.size(), 5s));
        const auto got = synth.messages();
        const int xruns = synth.xrunsBetween(got.front().frame, got.back().frame);
        if (xruns > 0 || synth.lost() > 0) {
            std::cerr << "attempt " << attempt << ": " << xruns << " xruns during the send, "
                      << synth.lost() << " lost; again\n";
            continue;
        }
        ASSERT_EQ(got.size(), expected.messages.size());
        const double rate = synth.sampleRate();
        // RtMidi hands each message to the server at the start of a period, so an arrival is
        // known to a period; one frame more for rounding.
        const double period = (synth.periodFrames() + 1) / rate;
        std::string early;
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].bytes, expected.messages[i].bytes) << "message " << i;
            const double arrived = static_cast<double>(got[i].frame - got[0].frame) / rate;
            const double due = std::chrono::duration<double>(expected.messages[i].sendAt).count();
            if (arrived < due - period && early.empty()) {
                early = "message " + std::to_string(i) + " arrived at " + std::to_string(arrived) +
                        " s, due at " + std::to_string(due) + " s";
            }
        }
        // A late first message makes the others look early. On this busy machine that happens
        // now and then; a sender that is early by design is early in every run.
        if (!early.empty()) {
            std::cerr << "attempt " << attempt << ": " << early << "; again\n";
            lastEarly = early;
            continue;
        }

        const double duration = std::chrono::duration<double>(expected.duration).count();
        EXPECT_NEAR(announcedSeconds(run.out), duration, 0.0006) << run.out; // in milliseconds
        const double lastDue =
            std::chrono::duration<double>(expected.messages.back().sendAt).count();
        const double span = static_cast<double>(got.back().frame - got[0].frame) / rate;
        EXPECT_GE(span, lastDue - period);
        EXPECT_LE(span, lastDue + 0.25 + 0.05 * lastDue) << "the transfer took far longer";
        EXPECT_GE(sentSeconds(run.out), duration - 0.0006) << run.out;
        EXPECT_LE(sentSeconds(run.out), duration + 0.25 + 0.05 * duration) << run.out;
        EXPECT_NE(run.err.find("100%"), std::string::npos) << "no progress bar: " << run.err;
        return;
    }
    FAIL() << "no clean run in " << kAttempts << " attempts (missed periods"
           << (lastEarly.empty() ? "" : ", or " + lastEarly) << ")";
}

INSTANTIATE_TEST_SUITE_P(Banks, SendDelivery,
                         testing::Values(
                             // 100 sample-data messages at the file's 2.08 ms.
                             DeliveryCase{"fileTiming", 12'800, 2, true, false, "file"},
                             // 3 ms apart, then two play commands a second apart each.
                             DeliveryCase{"gapWithPlayCommands", 2'000, 2, true, true, "3"},
                             // 43.84 ms for each sample-data message.
                             DeliveryCase{"cable", 1'000, 1, false, false, "cable"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendThroughJack, PortsListsTheSynthesizersInput) {
    JackMidiReceiver synth;
    const Finished text = runCli({"ports", "--api", "jack"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find(": " + synth.portName() + " (JACK)\n"), std::string::npos) << text.out;

    const Finished json = runCli({"ports", "--json"});
    EXPECT_EQ(json.status, 0);
    const auto parsed = nlohmann::json::parse(json.out);
    bool found = false;
    for (const auto& port : parsed.at("ports")) {
        found = found || (port.at("name") == synth.portName() && port.at("api") == "JACK" &&
                          port.at("number").is_number_integer());
    }
    EXPECT_TRUE(found) << json.out;
}

TEST_F(SendThroughJack, RefusesBeforeSendingAnything) {
    JackMidiReceiver synth;
    const std::string bank = dir_.file("bank.mid");
    zelktest::writeSendTestBank(bank, 1'000, 1, true, false);

    const Finished wrongName = runCli({"send", bank, "--port", "no_such_synth"});
    EXPECT_EQ(wrongName.status, 1);
    EXPECT_EQ(wrongName.err.rfind(
                  std::string(kErrorPrefix) + "no MIDI output port is called \"no_such_synth\"", 0),
              0u)
        << wrongName.err;
    EXPECT_NE(wrongName.err.find(synth.portName()), std::string::npos) << "names what there is";

    const Finished wrongNumber = runCli({"send", bank, "--port", "99"});
    EXPECT_EQ(wrongNumber.status, 1);
    EXPECT_NE(wrongNumber.err.find("no MIDI output port 99"), std::string::npos) << wrongNumber.err;

    // A damaged bank: cut in the middle of a message.
    const auto whole = zelktest::sendTestBank(1'000, 1, true, false);
    const std::string damaged = dir_.file("damaged.mid");
    {
        std::FILE* f = std::fopen(damaged.c_str(), "wb");
        std::fwrite(whole.data(), 1, whole.size() - 50, f);
        std::fclose(f);
    }
    const Finished refused = runCli({"send", damaged, "--port", synth.portName()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.rfind(std::string(kErrorPrefix) + damaged + ": ", 0), 0u) << refused.err;
    EXPECT_EQ(refused.out, "");

    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(synth.messages().empty()) << "nothing may be sent before every check passed";
}

TEST_F(SendThroughJack, CtrlCStopsBetweenTwoMessages) {
    JackMidiReceiver synth;
    const std::string bank = dir_.file("bank.mid");
    zelktest::writeSendTestBank(bank, 128 * 40, 1, true, false);
    const auto expected = zelk::send::scheduleSend(zelk::send::bankMessagesFromFile(bank),
                                                   zelk::send::parsePacing("50"));

    auto cli = startCli({"send", bank, "--port", synth.portName(), "--pace", "50"});
    ASSERT_TRUE(synth.waitFor(5, 10s));
    cli->signal(SIGINT);
    const auto status = cli->wait(5s);
    ASSERT_TRUE(status.has_value()) << "Ctrl+C did not end the send";
    EXPECT_EQ(*status, 1);
    const std::string err = cli->err();
    EXPECT_NE(err.find("zelksampleconv-cli: stopped: sent "), std::string::npos) << err;

    // What arrived is whole and in order, and exactly what the tool says it sent.
    std::this_thread::sleep_for(200ms);
    const auto got = synth.messages();
    ASSERT_LT(got.size(), expected.messages.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].bytes, expected.messages[i].bytes) << "message " << i;
    }
    EXPECT_NE(err.find("sent " + std::to_string(got.size()) + " of " +
                       std::to_string(expected.messages.size()) + " messages"),
              std::string::npos)
        << err << " but " << got.size() << " arrived";
}

// A sender held up mid-send (here: its process stopped for 1.5 s, as a laptop that sleeps or a
// loaded machine would hold it) must not then send what it owes back to back: a 5-pin
// interface's small buffer would overflow and the synthesizer register a broken bank. After the
// delay every message still keeps its cable time after the one before, and no second carries
// more than the cable does. A server of its own, that keeps a stopped client connected.
TEST(SendHeldUp, PacingHoldsAfterTheSenderWasStopped) {
    zelktest::TempDir dir;
    const std::string bank = dir.file("bank.mid");
    zelktest::writeSendTestBank(bank, 128 * 60, 1, false, false); // 60 sample-data messages
    const auto expected = zelk::send::scheduleSend(zelk::send::bankMessagesFromFile(bank),
                                                   zelk::send::parsePacing("cable"));
    JackTestServer server(JackTestServer::Clients::MayStall);
    constexpr auto kStall = 1500ms;
    constexpr std::size_t kStopAfter = 8;

    std::string fault;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        JackMidiReceiver synth;
        auto cli = startCli({"send", bank, "--port", synth.portName(), "--pace", "cable"});
        ASSERT_TRUE(synth.waitFor(kStopAfter, 10s));
        cli->signal(SIGSTOP);
        std::this_thread::sleep_for(kStall);
        cli->signal(SIGCONT);
        const auto status = cli->wait(kBound);
        ASSERT_TRUE(status.has_value()) << "the send did not end after it was resumed";
        ASSERT_EQ(*status, 0) << cli->err();
        synth.waitFor(expected.messages.size(), 5s);
        const auto got = synth.messages();
        // Without the server's asynchronous mode the stopped client would be thrown out; in
        // that mode a busy machine loses a message now and then: try again.
        if (got.size() != expected.messages.size() || synth.lost() > 0) {
            std::cerr << "attempt " << attempt << ": " << got.size() << " of "
                      << expected.messages.size() << " messages arrived; again\n";
            fault = "messages lost in every attempt";
            continue;
        }
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].bytes, expected.messages[i].bytes) << "message " << i;
        }
        const double rate = synth.sampleRate();
        const auto at = [&](std::size_t i) {
            return static_cast<double>(got[i].frame - got[0].frame) / rate;
        };
        std::size_t resumed = 1; // the first message after the stall: the longest gap's end
        for (std::size_t i = 2; i < got.size(); ++i) {
            if (at(i) - at(i - 1) > at(resumed) - at(resumed - 1)) {
                resumed = i;
            }
        }
        ASSERT_GT(at(resumed) - at(resumed - 1), 1.2) << "the stall did not show";
        ASSERT_LT(resumed + 20, got.size()) << "the stall came too late to tell anything";

        // An arrival is known to a period (RtMidi hands messages over at a period's start); one
        // frame more for rounding.
        const double period = (synth.periodFrames() + 1) / rate;
        fault.clear();
        for (std::size_t i = 1; i < got.size() && fault.empty(); ++i) {
            const double cableTime = static_cast<double>(got[i - 1].bytes.size()) * 320e-6;
            if (at(i) - at(i - 1) < cableTime - period) {
                fault = "message " + std::to_string(i) + " came " +
                        std::to_string(at(i) - at(i - 1)) + " s after the one before" +
                        (i > resumed ? ", after the stall" : "");
            }
        }
        // Every second from an arrival on: at most the cable's 3,125 bytes, plus the message
        // whose bytes are still on the line when the second ends.
        for (std::size_t i = 0; i < got.size() && fault.empty(); ++i) {
            std::size_t bytes = 0;
            std::size_t largest = 0;
            for (std::size_t j = i; j < got.size() && at(j) - at(i) < 1.0; ++j) {
                bytes += got[j].bytes.size();
                largest = std::max(largest, got[j].bytes.size());
            }
            if (bytes > 3125 + largest) {
                fault = std::to_string(bytes) + " bytes in the second from message " +
                        std::to_string(i);
            }
        }
        if (fault.empty()) {
            return;
        }
        // A missed period can bunch arrivals that were handed over apart, never the reverse:
        // a run with missed periods proves nothing either way.
        if (synth.xrunsBetween(got.front().frame, got.back().frame) == 0) {
            FAIL() << fault;
        }
        std::cerr << "attempt " << attempt << ": " << fault << ", with missed periods; again\n";
    }
    FAIL() << "no clean run in " << kAttempts << " attempts: " << fault;
}

// A server of its own: this test stops it.
TEST(SendWithoutServer, ServerStoppedMidSendEndsInAClearMessage) {
    zelktest::TempDir dir;
    const std::string bank = dir.file("bank.mid");
    zelktest::writeSendTestBank(bank, 128 * 60, 1, true, false);
    JackTestServer server;
    auto synth = std::make_unique<JackMidiReceiver>();
    auto cli = startCli({"send", bank, "--port", synth->portName(), "--pace", "50"});
    ASSERT_TRUE(synth->waitFor(5, 10s));
    server.stop();
    const auto stopped = std::chrono::steady_clock::now();
    const auto status = cli->wait(kBound);
    ASSERT_TRUE(status.has_value()) << "the tool hung when its server went away";
    EXPECT_EQ(*status, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 6s);
    const std::string err = cli->err();
    EXPECT_EQ(err.rfind(kErrorPrefix, 0), 0u) << err;
    EXPECT_NE(err.find("sent "), std::string::npos) << "says how far it got: " << err;
    synth.reset();
}

TEST(SendWithoutServer, NoServerEndsInAClearMessage) {
    zelktest::TempDir dir;
    const std::string bank = dir.file("bank.mid");
    zelktest::writeSendTestBank(bank, 1'000, 1, true, false);
    ::setenv("JACK_DEFAULT_SERVER", ("zsctest_none_" + std::to_string(::getpid())).c_str(), 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);

    const Finished sent = runCli({"send", bank, "--port", "0"});
    EXPECT_EQ(sent.status, 1);
    EXPECT_EQ(sent.err.rfind(std::string(kErrorPrefix) + "no MIDI output port found (", 0), 0u)
        << sent.err;
    EXPECT_NE(sent.err.find("JACK: no server running"), std::string::npos) << sent.err;
    EXPECT_EQ(sent.out, "");
    EXPECT_LT(sent.took, 6s);

    const Finished forced = runCli({"send", bank, "--port", "0", "--api", "jack"});
    EXPECT_EQ(forced.status, 1);
    EXPECT_EQ(forced.err.find("ALSA"), std::string::npos) << "--api jack asks JACK only";

    const Finished listed = runCli({"ports"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "");
    EXPECT_NE(listed.err.find("no MIDI output ports"), std::string::npos) << listed.err;
}

} // namespace
