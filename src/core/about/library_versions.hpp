// The libraries this build runs with, as they name their own versions at run time (the shared
// library actually loaded, not the header compiled against), for the about box and bug reports.
#pragma once

#include <string>
#include <vector>

namespace zelk {

struct LibraryVersion {
    std::string name;
    std::string version;
};

/// The core's libraries: the sound file reader, the resampler, the project files' JSON.
std::vector<LibraryVersion> coreLibraryVersions();

} // namespace zelk
