/*
 * Builds a bank from a pseudo-random signal cut into consecutive sounds, as bytes or as a file.
 * The same arguments give the same signal and cuts on each call.
 */
#include "send_test_bank.hpp"

#include "encoder/sample_conv.hpp"

#include <fstream>
#include <stdexcept>

namespace zelktest {

std::vector<std::uint8_t> sendTestBank(std::int64_t samples, int sounds, bool reset, bool play) {
    std::vector<std::int16_t> signal(static_cast<std::size_t>(samples));
    std::uint32_t state = 7;
    for (auto& s : signal) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<std::int16_t>(state >> 16);
    }
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> lengths;
    for (int k = 0; k < sounds; ++k) {
        // Computing both ends from k spreads the remainder and leaves no gap: 1000 samples in 3
        // sounds start at 0, 333 and 666, with lengths 333, 333 and 334.
        starts.push_back(samples * k / sounds);
        lengths.push_back(samples * (k + 1) / sounds - starts.back());
    }
    return zelk::buildBankFile(signal, sounds, starts, lengths, reset, play);
}

void writeSendTestBank(const std::string& path, std::int64_t samples, int sounds, bool reset,
                       bool play) {
    const auto bytes = sendTestBank(samples, sounds, reset, play);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so it is reported here too.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace zelktest
