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

} // namespace

ShelvedOutput::ShelvedOutput(Api api_)
    : api(api_), watch(api_ == Api::Jack ? std::make_unique<JackServerWatch>() : nullptr),
      out(api_) {}

void ReturnToShelf::operator()(ShelvedOutput* output) const {
    if (output->api != Api::Jack) {
        delete output;
        return;
    }
    if (output->watch->gone()) {
        return; // of a dead server: useless, and not safe to destroy
    }
    output->out.clear();
    const std::lock_guard lock(shelfMutex);
    shelf().push_back(output);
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
        }
    }
    return OutputHandle(new ShelvedOutput(api));
}

} // namespace zelk::midiout
