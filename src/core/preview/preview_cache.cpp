#include "preview/preview_cache.hpp"


#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace zelk::preview {

std::shared_ptr<const SoundPreview> PreviewCache::preview(const std::string& path,
                                                          bool isApplyGain) {
    namespace fs = std::filesystem;
    std::error_code sizeError;
    std::error_code timeError;
    const FileState state{fs::file_size(path, sizeError),
                          static_cast<std::int64_t>(
                              fs::last_write_time(path, timeError).time_since_epoch().count())};
    auto found = entries_.find(path);
    if (found == entries_.end() || sizeError || timeError || found->second.state != state) {
        // New, changed or gone: read it again; a file that is gone fails here with the
        // loader's text.
        Entry entry;
        entry.state = state;
        entry.previews[isApplyGain] =
            std::make_shared<const SoundPreview>(previewFile(path, isApplyGain));
        return entries_.insert_or_assign(path, std::move(entry)).first->second.previews[isApplyGain];
    }
    auto& made = found->second.previews[isApplyGain];
    if (!made) {
        // The other gain's preview holds the file's sound already: no decoding again.
        const SoundPreview& other = *found->second.previews[!isApplyGain];
        Sound working;
        working.samples = other.unscaled;
        made = std::make_shared<const SoundPreview>(previewOf(std::move(working), isApplyGain));
    }
    return made;
}

void PreviewCache::keepOnly(const std::vector<std::string>& paths) {
    const std::set<std::string> kept(paths.begin(), paths.end());
    std::erase_if(entries_, [&](const auto& item) { return !kept.contains(item.first); });
}

} // namespace zelk::preview
