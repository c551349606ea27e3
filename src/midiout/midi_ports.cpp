/*
 * Collects output ports into a PortList and resolves a user's text to one of them. listPorts
 * starts an owned thread that runs listNow, then waits for it with a time limit; addPortsOf
 * appends a system's ports or the reason it could not be asked. choosePort works on the finished
 * list alone, trying number, exact name and part of a name in that order.
 */
#include "midiout/midi_ports.hpp"

#include "error.hpp"
#include "midiout/output_shelf.hpp"
#include "thread/owned_threads.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <rtmidi/RtMidi.h>

namespace zelk::midiout {

namespace {

constexpr auto kListingTimeout = std::chrono::seconds(5);

/// The ports of one MIDI system, appended to `list`.
void addPortsOf(Api api, PortList& list) {
    const auto why = api == Api::Alsa ? alsaUnavailable() : jackUnavailable();
    if (why) {
        list.unavailable.push_back(apiName(api) + ": " + *why);
        return;
    }
    try {
        // The handle gives the output back on every way out of this block, a throw included.
        OutputHandle output = takeOutput(api);
        RtOutput& out = output->out;
        const unsigned count = out->getPortCount();
        // RtOutput records errors instead of throwing, so a count of 0 with a problem is a failed
        // query; 0 without one adds neither port nor reason.
        if (count == 0 && !out.problem().empty()) {
            list.unavailable.push_back(apiName(api) + ": " + out.problem());
            return;
        }
        for (unsigned i = 0; i < count; ++i) {
            std::string name = out->getPortName(i);
            if (!name.empty()) {
                // The number is the place in the combined list, not RtMidi's index: after two ALSA
                // ports, the first JACK port gets 2. choosePort indexes by it.
                list.ports.push_back({static_cast<int>(list.ports.size()), name, api});
            }
        }
    } catch (const RtMidiError& e) {
        list.unavailable.push_back(apiName(api) + ": " + e.getMessage());
    }
}

PortList listNow(Api api) {
    quietMidiLibraries();
    PortList list;
    if (api != Api::Jack) {
        addPortsOf(Api::Alsa, list);
    }
    if (api != Api::Alsa) {
        addPortsOf(Api::Jack, list);
    }
    return list;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string namesOf(const PortList& list) {
    std::string names;
    for (const Port& port : list.ports) {
        names +=
            (names.empty() ? "" : ", ") + std::to_string(port.number) + " " + quoted(port.name);
    }
    return names;
}

} // namespace

PortList listPorts(Api api) {
    // A MIDI server that hangs must not hang the caller (the window's thread, say): the listing
    // runs on a thread of its own that is left behind if it does not answer in time.
    struct Result {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        PortList list;
    };
    // Shared with the worker, which may still write here after a timeout has sent the caller on.
    auto result = std::make_shared<Result>();
    thread::startOwnedThread([result, api] {
        // Listed before the lock is taken: a hang while holding the mutex would keep the timed
        // wait from returning.
        PortList list = listNow(api);
        const std::lock_guard lock(result->mutex);
        result->list = std::move(list);
        result->finished = true;
        result->done.notify_all();
    });
    std::unique_lock lock(result->mutex);
    if (!result->done.wait_for(lock, kListingTimeout, [&] { return result->finished; })) {
        PortList none;
        none.unavailable.push_back(apiName(api) + ": no answer from the MIDI system within 5 s");
        return none;
    }
    return result->list;
}

Port choosePort(const PortList& list, const std::string& spec) {
    if (list.ports.empty()) {
        std::string why;
        for (const std::string& reason : list.unavailable) {
            why += (why.empty() ? " (" : "; ") + reason;
        }
        throw Error("no MIDI output port found" + why + (why.empty() ? "" : ")"));
    }
    // At most five digits, so std::stoi cannot overflow; longer digit strings are matched as
    // names.
    const bool isNumber = !spec.empty() && spec.size() < 6 &&
                          spec.find_first_not_of("0123456789") == std::string::npos;
    if (isNumber) {
        const int number = std::stoi(spec);
        if (number < static_cast<int>(list.ports.size())) {
            return list.ports[static_cast<std::size_t>(number)];
        }
        throw Error("there is no MIDI output port " + spec + "; the ports are: " + namesOf(list));
    }
    // An exact name wins before parts are tried: "Synth" picks that port even beside "Synth 2".
    for (const Port& port : list.ports) {
        if (port.name == spec) {
            return port;
        }
    }
    std::vector<Port> fits;
    for (const Port& port : list.ports) {
        // find matches an empty text everywhere; the check makes an empty spec fit no port.
        if (!spec.empty() && port.name.find(spec) != std::string::npos) {
            fits.push_back(port);
        }
    }
    if (fits.size() == 1) {
        return fits.front();
    }
    if (fits.empty()) {
        throw Error("no MIDI output port is called " + quoted(spec) +
                    "; the ports are: " + namesOf(list));
    }
    PortList several;
    // The copies keep their numbers from the full list, so the message shows ones the user can
    // give back.
    several.ports = fits;
    throw Error(quoted(spec) + " fits several MIDI output ports: " + namesOf(several) +
                "; give its number or more of its name");
}

} // namespace zelk::midiout
