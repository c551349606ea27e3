/*
 * Chooses where a working sound comes from: a loader given the open file, a loader given its path,
 * or the file's own decoder when neither is set.
 */
#include "intake/intake_loader.hpp"

#include <string>
#include <utility>

namespace zelk {

IntakeLoader::IntakeLoader(CheckedFileLoader fromOpenFile)
    : fromOpenFile_(std::move(fromOpenFile)) {}

IntakeLoader::IntakeLoader(SoundLoader byPath) : byPath_(std::move(byPath)) {}

Sound IntakeLoader::workingSoundOf(std::unique_ptr<CheckedSoundFile> file) const {
    if (fromOpenFile_) {
        return fromOpenFile_(*file);
    }
    if (byPath_) {
        // Copied first, because the reset destroys the object that holds the path.
        const std::string path = file->path();
        file.reset();
        return byPath_(path);
    }
    return file->decodeWorkingSound();
}

} // namespace zelk
