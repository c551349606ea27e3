/*
 * Turns the kept range of a sound into an ascending list of cut frames, and that list into slices.
 * sliceBoundaries picks one of three methods by the rule and may pass its result through
 * snapBoundaries; slicesOf then pairs neighbouring boundaries. Each method ends its list with
 * kept.end, so the last slice closes there.
 */
#include "slicing/slice_rules.hpp"

#include "shaping/zero_crossing.hpp"
#include "slicing/onset_detector.hpp"

#include <algorithm>
#include <cmath>

namespace zelk::slicing {

bool isSliceNote(int note) {
    return std::find(std::begin(kSliceNotes), std::end(kSliceNotes), note) != std::end(kSliceNotes);
}

std::vector<std::int64_t> equalPartBoundaries(const FrameSpan& kept, int n) {
    const std::int64_t length = kept.end - kept.start;
    const std::int64_t parts = std::max(n, 1);
    std::vector<std::int64_t> boundaries;
    for (std::int64_t k = 0; k <= parts; ++k) {
        // round(k · length / parts), half up, in integers so that no length loses a frame.
        const std::int64_t boundary = kept.start + (2 * k * length + parts) / (2 * parts);
        // 10 frames in 4 parts give 0, 3, 5, 8, 10. With 2 frames the rounded values are 0, 1, 1,
        // 2, 2, and the repeats drop out here.
        if (boundaries.empty() || boundary > boundaries.back()) {
            boundaries.push_back(boundary);
        }
    }
    // An empty range leaves only its start; adding the end still gives the caller a pair.
    if (boundaries.size() == 1) {
        boundaries.push_back(kept.end);
    }
    return boundaries;
}

// Needs `bpm` and `note` above zero: the loop ends only once a growing k carries the boundary to
// kept.end.
std::vector<std::int64_t> beatGridBoundaries(const FrameSpan& kept, double bpm, int note) {
    const double stepNumerator = 24000.0 * 60.0 * 4.0;
    const double stepDenominator = bpm * note;
    std::vector<std::int64_t> boundaries{kept.start};
    for (std::int64_t k = 1;; ++k) {
        // Worked out from the start each time, so rounding does not add up. At 130 bpm in quarter
        // notes a step is 11076.92 frames: boundary 13 falls on 144000, where adding up 11077
        // would give 144001.
        const std::int64_t boundary =
            kept.start + static_cast<std::int64_t>(std::llround(static_cast<double>(k) *
                                                                stepNumerator / stepDenominator));
        if (boundary >= kept.end) {
            break;
        }
        boundaries.push_back(boundary);
    }
    boundaries.push_back(kept.end);
    return boundaries;
}

std::vector<std::int64_t> snapBoundaries(std::span<const std::int16_t> x,
                                         std::vector<std::int64_t> boundaries,
                                         const FrameSpan& kept) {
    for (std::size_t k = 0; k < boundaries.size(); ++k) {
        const std::int64_t boundary = boundaries[k];
        // A first boundary that lies after kept.start, as when onsets leave out leading silence,
        // may move like any other.
        if (boundary == kept.start || boundary == kept.end) {
            continue;
        }
        // Left to right: the one before has settled, the one after has not moved yet.
        const std::int64_t after = k + 1 < boundaries.size() ? boundaries[k + 1] : kept.end + 1;
        const std::int64_t before = k > 0 ? boundaries[k - 1] : kept.start - 1;
        const std::int64_t snapped = shaping::snapToZeroCrossing(x, boundary);
        // Strict on both sides, so two cuts drawn to one crossing cannot merge: the first takes
        // it, the second stays put.
        if (snapped > before && snapped < after && snapped >= kept.start && snapped <= kept.end) {
            boundaries[k] = snapped;
        }
    }
    return boundaries;
}

std::vector<std::int64_t> sliceBoundaries(std::span<const std::int16_t> x, const FrameSpan& kept,
                                          const SliceRule& rule, bool isSnapZero) {
    std::vector<std::int64_t> boundaries;
    switch (rule.method) {
    case SliceMethod::Onsets:
        boundaries = onsetBoundaries(x, kept, rule.riseDb);
        break;
    case SliceMethod::Count:
        boundaries = equalPartBoundaries(kept, rule.count);
        break;
    case SliceMethod::Beats:
        boundaries = beatGridBoundaries(kept, rule.bpm, rule.note);
        break;
    }
    return isSnapZero ? snapBoundaries(x, std::move(boundaries), kept) : boundaries;
}

std::vector<FrameSpan> slicesOf(const std::vector<std::int64_t>& boundaries) {
    std::vector<FrameSpan> slices;
    // Written as k + 1 because size() - 1 would wrap round on an empty list.
    for (std::size_t k = 0; k + 1 < boundaries.size(); ++k) {
        slices.push_back({boundaries[k], boundaries[k + 1]});
    }
    return slices;
}

} // namespace zelk::slicing
