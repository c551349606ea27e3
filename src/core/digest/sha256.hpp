// SHA-256 (FIPS 180-4) of a run of bytes, kept in the tree because a project records the digest
// of a bank's sound and this is the only digest the program needs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zelk::digest {

using Sha256 = std::array<std::uint8_t, 32>;

/// The SHA-256 digest of `bytes`.
Sha256 sha256(std::span<const std::uint8_t> bytes);

/// The SHA-256 digest of `bytes` as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

} // namespace zelk::digest
