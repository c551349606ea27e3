// `send`: plays a bank file into the synthesizer through a MIDI port, paced, with progress.
// The file is checked whole before the first message goes, and Ctrl+C stops between two
// messages, never inside one.
#include "cli_output.hpp"
#include "commands.hpp"
#include "error.hpp"
#include "midiout/midi_ports.hpp"
#include "midiout/schedule_sender.hpp"
#include "send/pacing.hpp"
#include "send/send_schedule.hpp"
#include "send_progress.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace zelk::cli {
namespace {

using Clock = std::chrono::steady_clock;
using midiout::SendProgress;

struct SendOptions {
    std::string bankPath;
    std::string port;
    std::string pace = "file";
    // Stays empty unless --api is given, which runSend takes as any MIDI system.
    std::string api;
    bool progress = false;
};

// Written by the signal handler and polled by runSend's loop; volatile sig_atomic_t is a type that
// a handler may portably write.
volatile std::sig_atomic_t interrupted = 0;

// Only raises the flag, since locking, allocating and stream output are not allowed in a signal
// handler; runSend's loop does the actual stopping.
extern "C" void onInterrupt(int) {
    interrupted = 1;
}

std::string howFar(const SendProgress& progress, const send::SendSchedule& schedule) {
    return "sent " + std::to_string(progress.messagesSent) + " of " +
           std::to_string(schedule.messages.size()) + " messages (" +
           std::to_string(progress.bytesSent) + " of " + std::to_string(schedule.totalBytes) +
           " bytes)";
}

/// Draws the progress bar on standard error: redrawn in place on a terminal, a line a second
/// in a log.
class ProgressDisplay {
  public:
    ProgressDisplay(bool enabled, std::uint64_t totalBytes)
        : enabled_(enabled), terminal_(::isatty(STDERR_FILENO) == 1), totalBytes_(totalBytes) {}

    void show(const SendProgress& progress, bool last = false) {
        if (!enabled_) {
            return;
        }
        const auto now = Clock::now();
        // In a log, a line is skipped when the previous one is less than a second old. The last
        // call passes regardless, so the final figures are shown.
        if (!terminal_ && !last && now - lastLine_ < std::chrono::seconds(1)) {
            return;
        }
        lastLine_ = now;
        // On a terminal the carriage return goes back to the start of the line, so the new bar
        // overwrites the old one. The newline waits for the last call there, so that later output
        // starts on a line of its own.
        std::cerr << (terminal_ ? "\r" : "") << progressLine(progress, totalBytes_)
                  << (terminal_ && !last ? "" : "\n") << std::flush;
    }

  private:
    bool enabled_;
    bool terminal_;
    std::uint64_t totalBytes_;
    Clock::time_point lastLine_{};
};

// Returns the exit status. The pace, the bank file and the port are settled in the try block
// before the sender exists, so a zelk::Error caught there means that nothing has been sent.
int runSend(const SendOptions& options) {
    send::Pacing pacing;
    std::shared_ptr<send::SendSchedule> schedule;
    midiout::Port port;
    try {
        pacing = send::parsePacing(options.pace);
        schedule = std::make_shared<send::SendSchedule>(
            send::scheduleSend(send::bankMessagesFromFile(options.bankPath), pacing));
        // The dereference counts on addSendCommand having let only "alsa" or "jack" through.
        const midiout::Api api =
            options.api.empty() ? midiout::Api::Any : *midiout::parseApi(options.api);
        port = midiout::choosePort(midiout::listPorts(api), options.port);
    } catch (const Error& e) {
        printError(e.what());
        return kExitFailure;
    }

    std::cout << "Sending " << options.bankPath << " to \"" << port.name << "\" ("
              << midiout::apiName(port.api) << "), pace " << send::pacingText(pacing) << ": "
              << schedule->messages.size() << " messages, " << schedule->totalBytes << " bytes\n"
              << "Expected duration: " << durationText(schedule->duration) << std::endl;

    // Cleared before the handler is installed: the other way round, a Ctrl+C arriving between the
    // two steps would be wiped out.
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    // Until here Ctrl+C keeps its earlier effect. That handling is saved in `previous` and put
    // back once the loop has ended.
    sigaction(SIGINT, &action, &previous);

    // The flag or a terminal turns the bar on, so a redirected standard error gets no progress
    // lines unless --progress is given.
    ProgressDisplay display(options.progress || ::isatty(STDERR_FILENO) == 1, schedule->totalBytes);
    midiout::ScheduleSender sender(schedule, port);
    bool stopping = false;
    // The wait also paces the loop: with its limit of 100 ms, an interrupt is noticed and the bar
    // refreshed about ten times a second.
    while (!sender.waitFinished(std::chrono::milliseconds(100))) {
        // `stopping` makes repeated presses of Ctrl+C ask for the stop just once. The loop then
        // goes on until the sender reports that it has finished.
        if (interrupted && !stopping) {
            stopping = true;
            sender.stop();
        }
        display.show(sender.progress());
    }
    sigaction(SIGINT, &previous, nullptr);
    // One snapshot, taken after the end, serves the last bar, the switch and the closing texts, so
    // their figures agree.
    const SendProgress progress = sender.progress();
    display.show(progress, true);

    switch (progress.state) {
    case SendProgress::State::Done:
        std::cout << "Sent " << progress.messagesSent << " messages (" << progress.bytesSent
                  << " bytes) in " << durationText(progress.elapsed) << std::endl;
        return kExitOk;
    case SendProgress::State::Stopped:
        std::cerr << kProgramName << ": stopped: " << howFar(progress, *schedule)
                  << "; the synthesizer holds an incomplete bank\n";
        break;
    // A state other than Done or Stopped counts as a failure and is reported with the sender's own
    // error text.
    default:
        printError(progress.error + "; " + howFar(progress, *schedule));
        break;
    }
    if (sender.abandoned()) {
        // A worker is stuck inside the MIDI library for good; ending the process the normal way
        // would run destructors under its feet.
        std::cout.flush();
        std::cerr.flush();
        // _Exit does not flush the C++ streams, hence the two flushes above.
        std::_Exit(kExitFailure);
    }
    return kExitFailure;
}

} // namespace

// CLI11 fills the options while parsing, after this function has returned, so they live in a
// shared_ptr that the callback holds. `status` is captured by reference and must outlive the
// parse.
void addSendCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<SendOptions>();
    CLI::App* sendCommand = app.add_subcommand(
        "send", "Send a bank file to the synthesizer through a MIDI output port, paced, with "
                "progress");
    sendCommand->add_option("bank", options->bankPath, "The bank's MIDI file")
        ->required()
        ->type_name("BANK.mid");
    sendCommand
        ->add_option("--port", options->port,
                     "The port: its number or name as `ports` lists them, or a part of the name")
        ->required()
        ->type_name("N|NAME");
    sendCommand
        ->add_option("--pace", options->pace,
                     "file: the file's own timing (default, for USB); cable: at most 3,125 "
                     "bytes a second, as a 5-pin MIDI cable; MS: at least MS milliseconds after "
                     "each message")
        ->type_name("file|cable|MS")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // Parsed here only to test the text, with the same function runSend uses, so a
                // wrong pace fails as a usage error. To CLI11 an empty string means accepted, and
                // other text is the reason for refusal.
                try {
                    send::parsePacing(text);
                    return {};
                } catch (const Error& e) {
                    return e.what();
                }
            },
            "file|cable|MS"));
    sendCommand->add_option("--api", options->api, "Only this MIDI system")
        ->check(CLI::IsMember({"alsa", "jack"}));
    sendCommand->add_flag("--progress", options->progress,
                          "Show the progress bar also when standard error is no terminal");
    // Runs during app.parse; the exit status leaves through `status` because a callback returns
    // nothing.
    sendCommand->callback([options, &status] { status = runSend(*options); });
}

} // namespace zelk::cli
