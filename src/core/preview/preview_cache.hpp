// Previews of the sounds in the list, kept while their files stay as they are, so that moving
// through the list and pressing play cost no decoding once a sound has been seen.
#pragma once

#include "preview/sound_preview.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelk::preview {

class PreviewCache {
  public:
    /// The preview of the file at `path` with the gain as chosen. Made anew when the file has
    /// changed on disk (size or time of last change) since it was made. Throws zelk::Error naming
    /// the file and the reason.
    std::shared_ptr<const SoundPreview> preview(const std::string& path, bool isApplyGain);

    /// Samples of the file at `path` that clip, which the gain does not change. Throws like
    /// preview().
    std::int64_t clippedSamples(const std::string& path);

    /// Forgets every file but these.
    void keepOnly(const std::vector<std::string>& paths);

  private:
    struct FileState {
        std::uintmax_t size = 0;
        std::int64_t changed = 0;
        bool operator==(const FileState&) const = default;
    };
    struct Entry {
        FileState state;
        std::shared_ptr<const Sound> working;
        std::int64_t clipped = 0;
        std::shared_ptr<const SoundPreview> previews[2]; // gain off, on
    };
    Entry& entryFor(const std::string& path);

    std::map<std::string, Entry> entries_;
};

} // namespace zelk::preview
