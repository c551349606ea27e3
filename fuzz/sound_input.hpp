#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelk::fuzz {

/// Arbitrary bytes as a dropped sound file named with `extension` (without the dot; empty for
/// a name with none): the intake's check (extension, header probe, full decode and conversion)
/// and the loader the export uses must refuse or accept them with a zelk::Error at worst, and
/// agree. Aborts, for libFuzzer to report, when they disagree or the check accepts a length the
/// slots cannot hold.
void checkAndLoadAsSoundFile(const std::uint8_t* data, std::size_t size,
                             std::string_view extension);

} // namespace zelk::fuzz
