#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zelk {

/// Writes `bytes` to `path` so that the path holds either its old content or the complete new
/// one: the data goes to a temporary file in the same folder, is flushed to disk and renamed
/// over the target. The new file gets the permissions a newly created file would get. On any
/// failure the temporary file is removed, an existing file at `path` is untouched, and
/// zelk::Error is thrown naming the path and the reason.
void saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace zelk
