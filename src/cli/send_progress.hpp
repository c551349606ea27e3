// What `send` shows while it runs: times as people read them and the progress bar.
#pragma once

#include "midiout/schedule_sender.hpp"

#include <chrono>
#include <cstdint>
#include <string>

namespace zelk::cli {

/// "2.046 s", and for a minute or more also "412.345 s (6 min 52 s)".
std::string durationText(std::chrono::nanoseconds time);

/// "[#########-----------]  45%  583000/1293000 bytes  3:12 left"
std::string progressLine(const midiout::SendProgress& progress, std::uint64_t totalBytes);

} // namespace zelk::cli
