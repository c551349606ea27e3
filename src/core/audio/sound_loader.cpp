/*
 * Each call opens the file anew through a temporary CheckedSoundFile, which is gone once the
 * result is returned.
 */
#include "audio/sound_loader.hpp"

#include "audio/checked_sound_file.hpp"

namespace zelk {

Sound loadWorkingSound(const std::string& path) {
    return CheckedSoundFile(path).decodeWorkingSound();
}

std::int64_t probeWorkingFrameCount(const std::string& path) {
    return CheckedSoundFile(path).headerWorkingFrames();
}

} // namespace zelk
