// Lookup tables of the 7-bit µ-law codec for whole sounds: caches filled from the codec's own
// functions (zelklib/ulaw.hpp) on first use, so that they can never disagree with it. The
// writer, the bank reader, extract and the preview all encode and decode through these.
#pragma once

#include "zelklib/ulaw.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelklib::ulaw {

/// Offset code of every 14-bit value.
using CodeTable = std::array<std::uint8_t, kU14Count>;
/// Decoded 16-bit sample of every offset code.
using LevelTable = std::array<std::int16_t, kCodeCount>;

inline const CodeTable& codeTable() {
    static const CodeTable table = [] {
        CodeTable codes{};
        for (int u = 0; u < kU14Count; ++u) {
            codes[static_cast<std::size_t>(u)] =
                static_cast<std::uint8_t>(convU14ToUlaw(u, kMu) + kZeroCode);
        }
        return codes;
    }();
    return table;
}

inline const LevelTable& levelTable() {
    static const LevelTable table = [] {
        LevelTable levels{};
        for (int c = 0; c < kCodeCount; ++c) {
            levels[static_cast<std::size_t>(c)] = decodeCode(static_cast<std::uint8_t>(c));
        }
        return levels;
    }();
    return table;
}

/// encodeSample through the table.
inline std::uint8_t cachedCode(const CodeTable& table, std::int16_t x) {
    return table[static_cast<std::size_t>(u14OfSample(x))];
}

/// decodeCode through the table.
inline std::int16_t cachedLevel(const LevelTable& table, std::uint8_t code) {
    return table[code & 0x7F];
}

/// The offset codes of `samples`, one per sample, into `codes` (as many bytes as samples):
/// what the writer puts into the sample-data messages, and what the preview decodes.
inline void encodeSamples(std::span<const std::int16_t> samples, std::uint8_t* codes) {
    const CodeTable& table = codeTable();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        codes[i] = cachedCode(table, samples[i]);
    }
}

/// Offset codes decoded, one sample per code, into `samples` (as many as codes).
inline void decodeCodes(std::span<const std::uint8_t> codes, std::int16_t* samples) {
    const LevelTable& table = levelTable();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        samples[i] = cachedLevel(table, codes[i]);
    }
}

inline std::vector<std::int16_t> decodeCodes(std::span<const std::uint8_t> codes) {
    std::vector<std::int16_t> samples(codes.size());
    decodeCodes(codes, samples.data());
    return samples;
}

} // namespace zelklib::ulaw
