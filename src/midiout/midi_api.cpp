/*
 * Probes ALSA's sequencer and the JACK server by opening a connection and closing it at once, and
 * converts API values to and from text. Both probes silence the libraries before the open, since a
 * failed one would print. An answer holds only for that moment, so a later open can still fail.
 */
#include "midiout/midi_api.hpp"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <mutex>

namespace zelk::midiout {

namespace {

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
void ignoreJack(const char*) {}

} // namespace

std::string apiName(Api api) {
    switch (api) {
    case Api::Alsa:
        return "ALSA";
    case Api::Jack:
        return "JACK";
    case Api::Any:
        break;
    }
    return "any";
}

std::optional<Api> parseApi(std::string_view text) {
    if (text == "alsa") {
        return Api::Alsa;
    }
    if (text == "jack") {
        return Api::Jack;
    }
    return std::nullopt;
}

std::optional<std::string> alsaUnavailable() {
    quietMidiLibraries();
    snd_seq_t* sequencer = nullptr;
    const int result = snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_OUTPUT, 0);
    if (result < 0) {
        return std::string("no sequencer (") + snd_strerror(result) + ")";
    }
    snd_seq_close(sequencer);
    return std::nullopt;
}

std::optional<std::string> jackUnavailable() {
    quietMidiLibraries();
    jack_status_t status{};
    // JackNoStartServer keeps the probe from launching a server itself and then reporting it as
    // running.
    jack_client_t* client = jack_client_open("ZelkSampleConv probe", JackNoStartServer, &status);
    if (client == nullptr) {
        return std::string("no server running");
    }
    jack_client_close(client);
    return std::nullopt;
}

void quietMidiLibraries() {
    // The handlers are process-wide; call_once also makes concurrent callers wait until they are
    // set.
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(ignoreAlsa);
        jack_set_error_function(ignoreJack);
        jack_set_info_function(ignoreJack);
    });
}

} // namespace zelk::midiout
