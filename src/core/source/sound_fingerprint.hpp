// What tells one bank sound from another apart from its place in its bank: its length and a
// digest of its codes. A project records it for each bank sound it takes, so that a bank written
// over since (a bank exported onto the very file it was taken from) is noticed instead of its
// new sound standing in for the old one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zelk {

struct SoundFingerprint {
    /// Frames of the working format, the sound's whole length before any trim.
    std::int64_t frames = 0;
    /// SHA-256 of the sound's offset codes, 64 lowercase hexadecimal digits.
    std::string digest;

    friend bool operator==(const SoundFingerprint&, const SoundFingerprint&) = default;
};

/// The fingerprint of a bank sound of offset `codes`.
SoundFingerprint fingerprintOf(std::span<const std::uint8_t> codes);

} // namespace zelk
