// Small banks for the send tests, written by the encoder itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelktest {

/// A bank of `sounds` sounds sharing `samples` samples of a fixed signal.
std::vector<std::uint8_t> sendTestBank(std::int64_t samples, int sounds, bool reset, bool play);

/// sendTestBank written to `path`.
void writeSendTestBank(const std::string& path, std::int64_t samples, int sounds, bool reset,
                       bool play);

} // namespace zelktest
