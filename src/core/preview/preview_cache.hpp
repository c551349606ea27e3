// Previews of the sounds in the list, kept while their files stay as they are, so that moving
// through the list and pressing play cost no decoding once a sound has been seen.
#pragma once

#include "preview/sound_preview.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace zelk::preview {

class PreviewCache {
  public:
    /// The preview of `source` with the gain as chosen. A WAV file's is made anew when the file
    /// has changed on disk (size or time of last change) since it was made; a bank sound's codes
    /// never change. Throws zelk::Error naming the file and the reason.
    std::shared_ptr<const SoundPreview> preview(const SoundSource& source, bool isApplyGain);

    /// Forgets every source but these.
    void keepOnly(const std::vector<SoundSource>& sources);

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

    /// The file, the sound's number in a bank (-1 for a WAV file) and the bank sound's codes.
    using Key = std::tuple<std::string, int, const void*>;
    static Key keyOf(const SoundSource& source);

    std::map<Key, Entry> entries_;
};

} // namespace zelk::preview
