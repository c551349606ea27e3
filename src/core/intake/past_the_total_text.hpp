#pragma once

#include <cstdint>
#include <string>

namespace zelk {

/// Why `file`, of `frames` frames, was not taken: the refusal of a sound that would take a
/// bank past its 50 seconds, in the same words wherever it is refused (a drop, a project, a
/// sound found again).
std::string pastTheTotalText(const std::string& file, std::int64_t frames);

} // namespace zelk
