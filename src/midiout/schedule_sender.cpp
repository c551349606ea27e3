#include "midiout/schedule_sender.hpp"

#include "midiout/output_shelf.hpp"
#include "send/send_timeline.hpp"
#include "thread/owned_threads.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zelk::midiout {

namespace {

using Clock = std::chrono::steady_clock;

/// RtMidi's JACK output drops a message of this many bytes or more without a word.
constexpr std::size_t kJackMessageLimit = 16380;

struct Failure {
    SendFailure kind;
    std::string text;
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

/// A duration in whole seconds, rounded down: "5" for a timeout of 5.9 s.
std::string durationText(Nanos time) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(time).count());
}

} // namespace

struct ScheduleSender::Job {
    std::shared_ptr<const send::SendSchedule> schedule;
    Port port;
    SenderOptions options;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopRequested = false;
    SendProgress progress;
    bool workerDone = false;
    std::optional<Clock::time_point> sendingSince;
    /// When the synthesizer will have everything, as the sending has gone so far.
    std::optional<Clock::time_point> finishBy;
    bool abandoned = false;
    /// Since when the worker is inside a call into the MIDI system, and which.
    std::optional<Clock::time_point> callSince;
    const char* call = "";

    /// Under the lock: gives up on a worker stuck in a call (the watch of this whole design).
    void checkStall() {
        if (workerDone || abandoned || !callSince ||
            Clock::now() - *callSince < options.stallTimeout) {
            return;
        }
        abandoned = true;
        if (!progress.finished()) {
            if (sendingSince) {
                progress.elapsed = Clock::now() - *sendingSince;
            }
            progress.state = SendProgress::State::Failed;
            progress.failure = SendFailure::NotAnswering;
            progress.error = "the MIDI port " + quoted(port.name) + " stopped answering (" + call +
                             " took more than " + durationText(options.stallTimeout) +
                             " s; has its server stopped?)";
        }
        changed.notify_all();
    }

    bool over() const { return progress.finished() && (workerDone || abandoned); }

    /// Runs `what` as a watched call: the watch gives the worker up when it takes too long.
    template <typename F> auto watched(const char* name, F&& what) {
        {
            const std::lock_guard lock(mutex);
            callSince = Clock::now();
            call = name;
        }
        struct Leave {
            Job& job;
            ~Leave() {
                const std::lock_guard lock(job.mutex);
                job.callSince.reset();
            }
        } leave{*this};
        return what();
    }

    void fail(SendFailure kind, const std::string& text) {
        const std::lock_guard lock(mutex);
        if (!progress.finished()) {
            if (sendingSince) {
                progress.elapsed = Clock::now() - *sendingSince;
            }
            progress.state = SendProgress::State::Failed;
            progress.failure = kind;
            progress.error = text;
        }
        changed.notify_all();
    }

    bool givenUp() const {
        const std::lock_guard lock(mutex);
        return abandoned;
    }
};

namespace {

using Job = ScheduleSender::Job;

int findPort(RtOutput& out, const std::string& name) {
    const unsigned count = out->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (out->getPortName(i) == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void sendAll(Job& job, RtOutput& out, const JackServerWatch* watch) {
    const send::SendSchedule& schedule = *job.schedule;
    const Port& port = job.port;
    send::SendTimeline timeline(schedule);
    const Clock::time_point start = Clock::now();
    Clock::time_point lastLook = start;
    {
        const std::lock_guard lock(job.mutex);
        job.sendingSince = start;
        job.finishBy = start + timeline.end();
    }
    for (std::size_t i = 0; i < schedule.messages.size(); ++i) {
        const send::ScheduledMessage& message = schedule.messages[i];
        {
            std::unique_lock lock(job.mutex);
            job.changed.wait_until(lock, start + timeline.dueAt(i),
                                   [&job] { return job.stopRequested; });
            if (job.stopRequested) {
                job.progress.state = SendProgress::State::Stopped;
                job.progress.elapsed = Clock::now() - start;
                return;
            }
        }
        if (watch != nullptr && watch->gone()) {
            throw Failure{SendFailure::ServerStopped, "the JACK server stopped while sending"};
        }
        if (Clock::now() - lastLook >= job.options.portCheckInterval) {
            lastLook = Clock::now();
            if (job.watched("looking for the port", [&] { return findPort(out, port.name); }) < 0) {
                throw Failure{SendFailure::PortGone,
                              "the MIDI port " + quoted(port.name) + " went away while sending"};
            }
        }
        // The moment it is handed over counts as its sending: a send held up until now (the
        // process stopped, the machine asleep) goes on from here, not from its schedule.
        const Clock::time_point handedOver = Clock::now();
        job.watched("sending a message",
                    [&] { out->sendMessage(message.bytes.data(), message.bytes.size()); });
        if (job.givenUp()) {
            return;
        }
        if (!out.problem().empty()) {
            throw Failure{SendFailure::Refused,
                          "sending to " + quoted(port.name) + " failed: " + out.problem()};
        }
        timeline.sent(i, handedOver - start);
        const std::lock_guard lock(job.mutex);
        ++job.progress.messagesSent;
        job.progress.bytesSent += message.bytes.size();
        job.finishBy = start + timeline.end();
        job.changed.notify_all();
    }
    // The cable pacing counts the last message's time on the line: the transfer ends then.
    std::unique_lock lock(job.mutex);
    job.changed.wait_until(lock, start + timeline.end(), [&job] { return job.stopRequested; });
    job.progress.timeLeft = Nanos{0};
    job.progress.elapsed = Clock::now() - start;
    job.progress.state = SendProgress::State::Done;
}

void work(const std::shared_ptr<Job>& shared) {
    Job& job = *shared;
    const Port& port = job.port;
    OutputHandle output;
    try {
        job.watched("connecting to the port", [&] {
            if (port.api == Api::Alsa) {
                if (const auto why = alsaUnavailable()) {
                    throw Failure{SendFailure::NoMidiSystem, "ALSA: " + *why};
                }
            } else {
                for (const auto& message : job.schedule->messages) {
                    if (message.bytes.size() >= kJackMessageLimit) {
                        throw Failure{SendFailure::MessageTooLong,
                                      "a message of " + std::to_string(message.bytes.size()) +
                                          " bytes is too long for JACK's MIDI output"};
                    }
                }
                if (const auto why = jackUnavailable()) {
                    throw Failure{SendFailure::NoMidiSystem, "JACK: " + *why};
                }
            }
            output = takeOutput(port.api);
            RtOutput& out = output->out;
            const int index = findPort(out, port.name);
            if (index < 0) {
                throw Failure{SendFailure::PortGone,
                              "the MIDI port " + quoted(port.name) + " is gone"};
            }
            out->openPort(static_cast<unsigned>(index), "bank");
            if (out.fatal() || !out->isPortOpen()) {
                throw Failure{SendFailure::CannotOpen, "cannot open the MIDI port " +
                                                           quoted(port.name) + ": " +
                                                           out.problem()};
            }
            out.clear();
        });
        {
            const std::lock_guard lock(job.mutex);
            if (job.stopRequested) {
                job.progress.state = SendProgress::State::Stopped;
            } else {
                job.progress.state = SendProgress::State::Sending;
            }
            job.changed.notify_all();
        }
        if (!job.givenUp() && job.progress.state == SendProgress::State::Sending) {
            sendAll(job, output->out, output->watch.get());
        }
    } catch (const Failure& failure) {
        job.fail(failure.kind, failure.text);
    } catch (const RtMidiError& e) {
        job.fail(SendFailure::Other, "MIDI output: " + e.getMessage());
    } catch (const std::exception& e) {
        job.fail(SendFailure::Other, std::string("MIDI output: ") + e.what());
    }
    if (job.givenUp()) {
        retireOutput(std::move(output)); // a call did not return in time: touch nothing more
        return;
    }
    if (output != nullptr && !(output->watch != nullptr && output->watch->gone())) {
        // RtMidi's JACK close waits (up to a second) until the last messages have left.
        job.watched("closing the port", [&] { output->out->closePort(); });
        if (job.givenUp()) {
            retireOutput(std::move(output));
            return;
        }
    }
    output.reset(); // back on the shelf, or left alone when its server has gone
    const std::lock_guard lock(job.mutex);
    job.workerDone = true;
    job.changed.notify_all();
}

/// Workers of senders that were dropped before their worker ended (after a stop, the port is
/// still being closed). The process's end waits for them, a bounded time: a worker still inside
/// the MIDI libraries while their statics are torn down could crash the exit. Only the end of
/// the process waits; nobody who drops a sender does.
std::mutex lingeringMutex;

std::vector<std::shared_ptr<Job>>& lingering() {
    static auto* jobs = new std::vector<std::shared_ptr<Job>>; // read at exit: never destroyed
    return *jobs;
}

void waitForLingeringWorkers() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        const std::lock_guard lock(lingeringMutex);
        jobs.swap(lingering());
    }
    for (const auto& job : jobs) {
        const auto until = Clock::now() + job->options.stallTimeout + std::chrono::seconds(1);
        std::unique_lock lock(job->mutex);
        while (!job->over() && Clock::now() < until) {
            job->checkStall();
            job->changed.wait_until(lock,
                                    std::min(until, Clock::now() + std::chrono::milliseconds(100)));
        }
        if (!job->over()) {
            job->abandoned = true;
        }
    }
}

void keepUntilExit(const std::shared_ptr<Job>& job) {
    static std::once_flag registered;
    // Registered after the MIDI libraries have set themselves up, so it runs before their
    // statics are destroyed.
    std::call_once(registered, [] { std::atexit(waitForLingeringWorkers); });
    const std::lock_guard lock(lingeringMutex);
    auto& jobs = lingering();
    std::erase_if(jobs, [](const std::shared_ptr<Job>& kept) {
        const std::lock_guard jobLock(kept->mutex);
        return kept->over();
    });
    jobs.push_back(job);
}

} // namespace

ScheduleSender::ScheduleSender(std::shared_ptr<const send::SendSchedule> schedule, Port port,
                               SenderOptions options)
    : job_(std::make_shared<Job>()) {
    job_->schedule = std::move(schedule);
    job_->port = std::move(port);
    job_->options = options;
    job_->progress.timeLeft = job_->schedule->duration;
    thread::startOwnedThread([job = job_] { work(job); });
}

ScheduleSender::~ScheduleSender() {
    // The worker ends by itself after a stop (closing its port can take a second); whoever
    // drops a sender must not wait for that. Only the process's end waits, see lingering().
    stop();
    bool over = false;
    {
        const std::lock_guard lock(job_->mutex);
        over = job_->over();
    }
    if (!over) {
        keepUntilExit(job_);
    }
}

SendProgress ScheduleSender::progress() const {
    const std::lock_guard lock(job_->mutex);
    job_->checkStall();
    SendProgress progress = job_->progress;
    const auto now = Clock::now();
    if (!progress.finished() && job_->sendingSince) {
        progress.elapsed = now - *job_->sendingSince;
    }
    if (progress.state == SendProgress::State::Sending && job_->finishBy) {
        progress.timeLeft = std::max(Nanos{0}, Nanos{*job_->finishBy - now});
    }
    if (progress.finished() && !job_->over()) {
        // Finished in substance, but the port is still being closed: not yet over.
        progress.state = SendProgress::State::Sending;
    }
    return progress;
}

void ScheduleSender::stop() {
    const std::lock_guard lock(job_->mutex);
    job_->stopRequested = true;
    job_->changed.notify_all();
}

bool ScheduleSender::waitFinished(Nanos timeout) const {
    const auto until = Clock::now() + timeout;
    std::unique_lock lock(job_->mutex);
    while (!job_->over()) {
        job_->checkStall();
        if (job_->over() || Clock::now() >= until) {
            break;
        }
        // Wake now and then to watch for a stuck call.
        job_->changed.wait_until(lock,
                                 std::min(until, Clock::now() + std::chrono::milliseconds(100)));
    }
    return job_->over();
}

bool ScheduleSender::abandoned() const {
    const std::lock_guard lock(job_->mutex);
    return job_->abandoned;
}

} // namespace zelk::midiout
