/*
 * Builds a sound's fingerprint from the count and SHA-256 of its codes.
 */
#include "source/sound_fingerprint.hpp"

#include "digest/sha256.hpp"

namespace zelk {

SoundFingerprint fingerprintOf(std::span<const std::uint8_t> codes) {
    return {static_cast<std::int64_t>(codes.size()), digest::sha256Hex(codes)};
}

} // namespace zelk
