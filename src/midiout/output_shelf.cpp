#include "midiout/output_shelf.hpp"

#include <mutex>
#include <vector>

namespace zelk::midiout {

namespace {

std::mutex shelfMutex;

std::vector<ShelvedOutput*>& shelf() {
    static auto* outputs = new std::vector<ShelvedOutput*>; // never destroyed, as its contents
    return *outputs;
}

/// Outputs of servers that have gone: of no more use, and not safe to destroy, but kept where
/// they can be found, as everything the process holds on purpose.
std::vector<ShelvedOutput*>& retired() {
    static auto* outputs = new std::vector<ShelvedOutput*>;
    return *outputs;
}

} // namespace

ShelvedOutput::ShelvedOutput(Api api_)
    : api(api_), watch(api_ == Api::Jack ? std::make_unique<JackServerWatch>() : nullptr),
      out(api_) {}

void ReturnToShelf::operator()(ShelvedOutput* output) const {
    if (output->api != Api::Jack) {
        delete output;
        return;
    }
    const std::lock_guard lock(shelfMutex);
    if (output->watch->gone()) {
        retired().push_back(output);
        return;
    }
    output->out.clear();
    shelf().push_back(output);
}

void retireOutput(OutputHandle output) {
    if (output == nullptr) {
        return;
    }
    const std::lock_guard lock(shelfMutex);
    retired().push_back(output.release());
}

OutputHandle takeOutput(Api api) {
    quietMidiLibraries();
    if (api == Api::Jack) {
        const std::lock_guard lock(shelfMutex);
        auto& outputs = shelf();
        while (!outputs.empty()) {
            ShelvedOutput* output = outputs.back();
            outputs.pop_back();
            if (!output->watch->gone()) {
                return OutputHandle(output);
            }
            retired().push_back(output);
        }
    }
    return OutputHandle(new ShelvedOutput(api));
}

} // namespace zelk::midiout
