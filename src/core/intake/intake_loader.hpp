// Where the intake takes a dropped file's working sound from, once it has opened the file and
// checked its header itself.
#pragma once

#include "audio/checked_sound_file.hpp"
#include "audio/sound.hpp"
#include "audio/sound_loader.hpp"

#include <memory>

namespace zelk {

class IntakeLoader {
  public:
    /// Decodes the intake's open file: one opening per file.
    IntakeLoader() = default;
    /// Hands the intake's open file to `fromOpenFile` (the window's cache of decoded sounds,
    /// which decodes from it when it holds no sound of that file yet): one opening per file.
    IntakeLoader(CheckedFileLoader fromOpenFile);
    /// Asks `byPath` by the file's path: a stand-in that decides itself where the sound comes
    /// from (a test that counts or holds decoding, a caller's cache by path). The intake's open
    /// file has served its checks and is closed first, so a stand-in that reads the file opens
    /// it a second time, by its own choice, and never beside the intake's opening.
    IntakeLoader(SoundLoader byPath);

    /// The working sound of `file`, which is closed by the time this returns. Throws what the
    /// decoding or the stand-in throws.
    Sound workingSoundOf(std::unique_ptr<CheckedSoundFile> file) const;

  private:
    CheckedFileLoader fromOpenFile_;
    SoundLoader byPath_;
};

} // namespace zelk
