// The table of sounds that build, info and extract print: the sound's number, its length in
// seconds and in frames, then the columns each command adds (a path, a start address, …).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace zelk::cli {

struct ExtraColumn {
    std::string title;
    /// Cells and title right-aligned to this width; 0 for a column printed as it comes (a
    /// path, which belongs last).
    int width = 0;
};

/// A peak level as the tables show it: "-6.0" for −6.02 dBFS, "-inf" for a silent sound.
std::string peakText(double dBFS);

class SoundTable {
  public:
    explicit SoundTable(std::vector<ExtraColumn> extraColumns = {});

    /// One row; `extraCells` holds one text per extra column.
    void addRow(int number, std::int64_t frames, std::vector<std::string> extraCells = {});

    /// The heading line, then one line per row.
    void print(std::ostream& out) const;

  private:
    std::vector<ExtraColumn> extraColumns_;
    std::vector<std::string> lines_;
};

} // namespace zelk::cli
