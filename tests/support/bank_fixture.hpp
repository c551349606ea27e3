// Bank files made on the fly for tests, by the tool's own writer: sounds given as offset codes,
// so that a test knows every code the bank holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelktest {

/// `count` codes, running through all 128 codes from `first` onwards.
std::vector<std::uint8_t> codeRun(std::size_t count, int first = 0);

/// The bytes of a bank file holding `sounds` (each a list of codes) in order.
std::vector<std::uint8_t> bankBytes(const std::vector<std::vector<std::uint8_t>>& sounds,
                                    bool isOutReset = true, bool isOutPlay = true);

/// Writes bankBytes to `path`.
void writeBank(const std::string& path, const std::vector<std::vector<std::uint8_t>>& sounds,
               bool isOutReset = true, bool isOutPlay = true);

} // namespace zelktest
