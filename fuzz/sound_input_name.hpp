#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelk::fuzz {

/// The extension (without the dot) under which a fuzz input is written before the intake sees
/// it. Content that starts like one of the sound formats gets that format's name, so that its
/// decoder is reached rather than refused for a name that announces another format; anything
/// else gets a name picked by its last byte (a known extension in either letter case, or one
/// the intake refuses), so that content and name disagreeing is fuzzed too. The last byte is
/// rarely one a decoder looks at, so the fuzzer can change the name without the content.
std::string extensionForInput(const std::uint8_t* data, std::size_t size);

} // namespace zelk::fuzz
