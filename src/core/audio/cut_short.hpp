// A sound file cut off before the end of its data: its header promises more frames than the
// file holds. libsndfile reads such WAV, AIFF and W64 files as far as they go, quietly, and
// refuses such a CAF file as malformed; either way the user would not learn that the file is
// incomplete. The header is read here first, so that the file is refused as damaged with both
// lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelk {

/// The frames a cut-off file holds and the frames its header gives.
struct CutShort {
    std::int64_t held = 0;
    std::int64_t promised = 0;
    bool operator==(const CutShort&) const = default;
};

/// Whether the WAV, W64, AIFF or CAF file open as `fd` (`size` bytes long) holds fewer whole
/// frames than its header gives. Only headers that state the length of plain samples (PCM,
/// float, µ-law, A-law) are judged: a compressed encoding, a length left open by a writer that
/// could not seek back (zero, all ones, or the placeholder of nearly 2 GiB some writers use),
/// any other format and a header too damaged to walk are left to libsndfile. Reads with
/// positioned reads only.
std::optional<CutShort> cutShortData(int fd, std::int64_t size);

/// "the file ends after 20480 of the 44100 frames its header gives"
std::string cutShortText(const CutShort& cut);

/// The two lengths named by the cutShortText at the end of `text` (a refusal's whole text,
/// which starts with the path), or nullopt, so that a front-end can word the refusal in its
/// own language.
std::optional<CutShort> cutShortIn(std::string_view text);

} // namespace zelk
