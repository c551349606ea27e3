#include "midiout/jack_server_watch.hpp"

#include "midiout/midi_api.hpp"

#include <jack/jack.h>

namespace zelk::midiout {

JackServerWatch::JackServerWatch() {
    quietMidiLibraries();
    jack_status_t status{};
    client_ = jack_client_open("ZelkSampleConv watch", JackNoStartServer, &status);
    if (client_ == nullptr) {
        gone_ = true;
        return;
    }
    jack_on_info_shutdown(
        client_,
        [](jack_status_t, const char*, void* gone) {
            static_cast<std::atomic<bool>*>(gone)->store(true);
        },
        &gone_);
    if (jack_activate(client_) != 0) {
        gone_ = true;
    }
}

JackServerWatch::~JackServerWatch() {
    // Closing a client whose server has died talks to nobody and may wait for an answer; its
    // few bytes are better left behind.
    if (client_ != nullptr && !gone_) {
        jack_client_close(client_);
    }
}

} // namespace zelk::midiout
