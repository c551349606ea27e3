// Writes the maximal bank workload: 32 stereo WAV files, 31 of 1.5 s and one of 3.4 s, which
// come to 1,197,600 frames at 24 kHz, just under the 50-second limit.
#include "workload_wav.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DIR RATE BITS\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const int rate = std::atoi(argv[2]);
    const int bits = std::atoi(argv[3]);
    try {
        for (int k = 0; k < 32; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "/sound%02d.wav", k);
            zelkbench::writeWorkloadWav(dir + name, rate, bits, k == 31 ? 3.4 : 1.5, k);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
