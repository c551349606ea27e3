/*
 * Gathers the versions of three libraries: libsndfile and libsoxr are asked at run time, while
 * nlohmann/json is header-only, so its number comes from macros fixed at compile time.
 */
#include "about/library_versions.hpp"

#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <soxr.h>

namespace zelk {

namespace {

/// "libsndfile-1.2.2" → "1.2.2": the name is said once, beside the number.
std::string withoutPrefix(std::string text, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start; text without the prefix
    // passes unchanged.
    if (text.rfind(prefix, 0) == 0) {
        text.erase(0, prefix.size());
    }
    return text;
}

} // namespace

std::vector<LibraryVersion> coreLibraryVersions() {
    const char* sndfile = sf_version_string();
    const char* soxr = soxr_version();
    return {
        {"libsndfile", withoutPrefix(sndfile != nullptr ? sndfile : "?", "libsndfile-")},
        {"libsoxr", withoutPrefix(soxr != nullptr ? soxr : "?", "libsoxr-")},
        {"nlohmann/json", std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + '.' +
                              std::to_string(NLOHMANN_JSON_VERSION_MINOR) + '.' +
                              std::to_string(NLOHMANN_JSON_VERSION_PATCH)},
    };
}

} // namespace zelk
