// `ports`: the MIDI output ports a bank can be sent to, with the numbers `send --port` takes.
#include "cli_output.hpp"
#include "commands.hpp"
#include "json_output.hpp"
#include "midiout/midi_ports.hpp"

#include <iostream>
#include <memory>
#include <string>

namespace zelk::cli {
namespace {

struct PortsOptions {
    bool json = false;
    std::string api;
};

int runPorts(const PortsOptions& options) {
    // An empty name means that --api was not given. The dereference relies on the option's check,
    // which admits just "alsa" and "jack"; a name added there must also be one that parseApi
    // knows.
    const midiout::Api api =
        options.api.empty() ? midiout::Api::Any : *midiout::parseApi(options.api);
    const midiout::PortList list = midiout::listPorts(api);
    if (options.json) {
        Json ports = Json::array();
        for (const auto& port : list.ports) {
            ports.push_back({{"number", port.number},
                             {"name", port.name},
                             {"api", midiout::apiName(port.api)}});
        }
        // The unavailable systems go into the same object, so a script that gets an empty port
        // list can still see them.
        printJson(std::cout, {{"ports", ports}, {"unavailable", list.unavailable}});
    } else {
        for (const auto& port : list.ports) {
            std::cout << port.number << ": " << port.name << " (" << midiout::apiName(port.api)
                      << ")\n";
        }
    }
    // Having no ports is not a failure: the status stays kExitOk. The text form says so on
    // standard error and leaves standard output empty, while the JSON form has already shown it as
    // an empty array.
    if (list.ports.empty() && !options.json) {
        std::cerr << kProgramName << ": no MIDI output ports";
        for (std::size_t i = 0; i < list.unavailable.size(); ++i) {
            // Two entries become " (first; second)"; the closing bracket below is written under
            // the same condition as the opening one.
            std::cerr << (i == 0 ? " (" : "; ") << list.unavailable[i];
        }
        std::cerr << (list.unavailable.empty() ? "" : ")") << '\n';
    }
    std::cout.flush();
    return kExitOk;
}

} // namespace

void addPortsCommand(CLI::App& app, int& status) {
    // Shared with the callback, which runs during parsing, after this function has returned.
    auto options = std::make_shared<PortsOptions>();
    CLI::App* ports = app.add_subcommand(
        "ports", "List the MIDI output ports a bank can be sent to: number, name and MIDI system");
    ports->add_flag("--json", options->json, "Print the list as one JSON object");
    ports->add_option("--api", options->api, "Only this MIDI system")
        ->check(CLI::IsMember({"alsa", "jack"}));
    ports->callback([options, &status] { status = runPorts(*options); });
}

} // namespace zelk::cli
