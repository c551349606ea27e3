/*
 * Builds a text table whose rows are formatted when added and kept as finished lines until they
 * are printed under a heading. The extra columns are fixed at construction, and their widths pad
 * cells and titles alike, so both line up.
 */
#include "sound_table.hpp"

#include "intake/seconds_text.hpp"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <utility>

namespace zelk::cli {
namespace {

constexpr const char* kGap = "  ";

// Text that is already wide enough comes back whole, so a width of 0 changes nothing. The test
// also keeps the unsigned subtraction from wrapping.
std::string aligned(const std::string& text, int width) {
    const auto w = static_cast<std::size_t>(width);
    return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

} // namespace

std::string peakText(double dBFS) {
    if (std::isinf(dBFS)) {
        return dBFS < 0 ? "-inf" : "inf";
    }
    // Rounded first, and + 0.0 turns a −0.0 into 0.0: a sample of 32,767 reads "0.0", not "-0.0".
    const double rounded = std::round(dBFS * 10.0) / 10.0 + 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

SoundTable::SoundTable(std::vector<ExtraColumn> extraColumns)
    : extraColumns_(std::move(extraColumns)) {}

void SoundTable::addRow(int number, std::int64_t frames, std::vector<std::string> extraCells) {
    char start[64];
    // These widths match the fixed heading in print: both come to 20 characters.
    std::snprintf(start, sizeof start, "%02d  %7s  %7lld", number, secondsText(frames).c_str(),
                  static_cast<long long>(frames));
    std::string line = start;
    // Missing cells become empty and surplus ones are dropped, so the indexing below stays in
    // range.
    extraCells.resize(extraColumns_.size());
    for (std::size_t i = 0; i < extraColumns_.size(); ++i) {
        line += kGap + aligned(extraCells[i], extraColumns_[i].width);
    }
    lines_.push_back(std::move(line));
}

void SoundTable::print(std::ostream& out) const {
    out << "No  Seconds   Frames";
    for (const ExtraColumn& column : extraColumns_) {
        out << kGap << aligned(column.title, column.width);
    }
    out << '\n';
    for (const std::string& line : lines_) {
        out << line << '\n';
    }
}

} // namespace zelk::cli
