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
        std::shared_ptr<const SoundPreview> previews[2]; // gain off, on
    };

    std::map<std::string, Entry> entries_;
};

} // namespace zelk::preview
