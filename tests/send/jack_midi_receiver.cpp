/*
 * Receives MIDI from a JACK server and keeps each message with its frame time. The process
 * callback writes to a lock-free ring buffer, a drainer thread moves the messages from there into
 * a list under a mutex, and waitFor sleeps until the list is long enough. The ring allows one
 * writer and one reader, so only the callback may write it and only the drainer may read it.
 */
#include "jack_midi_receiver.hpp"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace zelktest {

namespace {

// Room for about 55,000 three-byte messages with a 16-byte header each, should the drainer fall
// behind.
constexpr std::size_t kRingBytes = 1 << 20;

// Goes through the ring as raw bytes, followed by `size` bytes of message, so it must stay
// trivially copyable.
struct EventHeader {
    std::uint64_t frame;
    std::uint32_t size;
};

} // namespace

// Shared by the server's threads, the drainer and the test. The callbacks hold a plain pointer to
// it, so it must outlive the client.
struct JackMidiReceiver::State {
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* ring = nullptr;
    std::atomic<int> xruns{0};
    static constexpr int kKeptXruns = 256;
    std::atomic<std::uint64_t> xrunFrames[kKeptXruns] = {};
    std::atomic<int> lost{0};
    std::atomic<bool> quit{false};
    std::thread drainer;

    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::vector<ReceivedMessage> messages;

    // The server's real-time thread: no locks, no allocation; hand everything on.
    static int process(jack_nframes_t frames, void* self) {
        auto& state = *static_cast<State*>(self);
        void* buffer = jack_port_get_buffer(state.port, frames);
        const jack_nframes_t cycleStart = jack_last_frame_time(state.client);
        const std::uint32_t count = jack_midi_get_event_count(buffer);
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0) {
                continue;
            }
            // An event's time counts from the start of its cycle: 17 in a cycle that starts at
            // 48000 is frame 48017.
            const EventHeader header{std::uint64_t{cycleStart} + event.time,
                                     static_cast<std::uint32_t>(event.size)};
            // Header and bytes are checked together, so a message goes in whole or is counted as
            // lost. Half a record would make the drainer take message bytes for a header.
            if (jack_ringbuffer_write_space(state.ring) < sizeof header + event.size) {
                ++state.lost;
                continue;
            }
            jack_ringbuffer_write(state.ring, reinterpret_cast<const char*>(&header),
                                  sizeof header);
            jack_ringbuffer_write(state.ring, reinterpret_cast<const char*>(event.buffer),
                                  event.size);
        }
        return 0;
    }

    static int xrun(void* self) {
        auto& state = *static_cast<State*>(self);
        const int index = state.xruns++;
        // Later xruns are still counted, but their frames are not kept.
        if (index < kKeptXruns) {
            state.xrunFrames[index] = jack_frame_time(state.client);
        }
        return 0;
    }

    void drain() {
        while (!quit) {
            EventHeader header{};
            // Polls, because the callback must not wake the drainer through a lock.
            if (jack_ringbuffer_read_space(ring) < sizeof header) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            jack_ringbuffer_read(ring, reinterpret_cast<char*>(&header), sizeof header);
            ReceivedMessage message;
            message.frame = header.frame;
            message.bytes.resize(header.size);
            // The writer puts the bytes in right after the header, before the next header.
            while (jack_ringbuffer_read_space(ring) < header.size) {
                std::this_thread::yield();
            }
            jack_ringbuffer_read(ring, reinterpret_cast<char*>(message.bytes.data()), header.size);
            const std::lock_guard lock(mutex);
            messages.push_back(std::move(message));
            arrived.notify_all();
        }
    }
};

JackMidiReceiver::JackMidiReceiver(const std::string& clientName)
    : state_(std::make_shared<State>()) {
    jack_status_t status{};
    // Without a running server this fails instead of starting one.
    state_->client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (state_->client == nullptr) {
        throw std::runtime_error("JackMidiReceiver: no JACK server");
    }
    state_->ring = jack_ringbuffer_create(kRingBytes);
    state_->port =
        jack_port_register(state_->client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // The callbacks are set, and the ring and port made, before jack_activate, because process may
    // be called from then on and uses both.
    jack_set_process_callback(state_->client, &State::process, state_.get());
    jack_set_xrun_callback(state_->client, &State::xrun, state_.get());
    state_->drainer = std::thread([state = state_.get()] { state->drain(); });
    if (state_->port == nullptr || jack_activate(state_->client) != 0) {
        throw std::runtime_error("JackMidiReceiver: cannot set up the MIDI input");
    }
}

JackMidiReceiver::~JackMidiReceiver() {
    // A server that is gone cannot be told goodbye: closing would wait for it.
    jack_status_t status{};
    jack_client_t* probe = jack_client_open("zsc_probe", JackNoStartServer, &status);
    if (probe != nullptr) {
        jack_client_close(probe);
        jack_deactivate(state_->client);
        jack_client_close(state_->client);
    }
    // When the server answered, the client is closed by now and nothing writes to the ring. The
    // drainer has to be joined before the ring is freed, as it reads from it until it sees `quit`.
    state_->quit = true;
    state_->drainer.join();
    if (probe != nullptr) {
        jack_ringbuffer_free(state_->ring);
    } else {
        // The dead server's client may still point at the state: keep it, where it can be found.
        static auto* kept = new std::vector<std::shared_ptr<State>>;
        // The ring is not freed on this path either, since process could still write to it.
        kept->push_back(state_);
    }
}

std::string JackMidiReceiver::portName() const {
    return jack_port_name(state_->port);
}

std::uint32_t JackMidiReceiver::sampleRate() const {
    return jack_get_sample_rate(state_->client);
}

std::uint32_t JackMidiReceiver::periodFrames() const {
    return jack_get_buffer_size(state_->client);
}

bool JackMidiReceiver::waitFor(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // `count` is the total since the start or the last clear, so messages that are already there
    // satisfy it at once.
    return state_->arrived.wait_for(lock, timeout,
                                    [&] { return state_->messages.size() >= count; });
}

std::vector<ReceivedMessage> JackMidiReceiver::messages() const {
    const std::lock_guard lock(state_->mutex);
    return state_->messages;
}

int JackMidiReceiver::xruns() const {
    return state_->xruns;
}

int JackMidiReceiver::xrunsBetween(std::uint64_t firstFrame, std::uint64_t lastFrame) const {
    const int count = state_->xruns;
    if (count > State::kKeptXruns) {
        return count; // too many to tell where they were
    }
    const std::uint64_t period = periodFrames();
    int within = 0;
    for (int i = 0; i < count; ++i) {
        // Frame times are 32 bits wide at the server; the arrivals kept here are too.
        const std::uint64_t at = state_->xrunFrames[i];
        // The window is widened by one period on each side, as an xrun's time is only that of its
        // callback. With a period of 256, the window 10000 to 20000 takes xruns from 9744 to
        // 20256.
        within += at + period >= firstFrame && at <= lastFrame + period;
    }
    return within;
}

int JackMidiReceiver::lost() const {
    return state_->lost;
}

void JackMidiReceiver::clear() {
    const std::lock_guard lock(state_->mutex);
    state_->messages.clear();
    // The kept frames are overwritten from index 0 again, while `lost` keeps its total.
    state_->xruns = 0;
}

} // namespace zelktest
