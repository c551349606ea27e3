// Files named .wav that libsndfile refuses to open, each for a different reason of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelktest {

struct BrokenWav {
    const char* kind;
    std::vector<std::uint8_t> bytes;
    const char* reason; ///< libsndfile's text for it
};

/// One file of each kind, every one refused with a different text.
std::vector<BrokenWav> brokenWavs();

} // namespace zelktest
