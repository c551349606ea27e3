#include "preview/preview_cache.hpp"

#include "audio/wav_loader.hpp"
#include "error.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace zelk::preview {

PreviewCache::Entry& PreviewCache::entryFor(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code sizeError;
    std::error_code timeError;
    const FileState state{
        fs::file_size(path, sizeError),
        static_cast<std::int64_t>(fs::last_write_time(path, timeError).time_since_epoch().count())};
    auto found = entries_.find(path);
    if (found != entries_.end() && !sizeError && !timeError && found->second.state == state) {
        return found->second;
    }
    // Gone, changed or new: read it again; a file that is gone fails here with the loader's text.
    Entry entry;
    entry.state = state;
    auto working = std::make_shared<Sound>(loadWorkingSound(path));
    entry.clipped = soundFigures(working->samples).clippedSamples;
    entry.working = std::move(working);
    return entries_.insert_or_assign(path, std::move(entry)).first->second;
}

std::shared_ptr<const SoundPreview> PreviewCache::preview(const std::string& path,
                                                          bool isApplyGain) {
    Entry& entry = entryFor(path);
    auto& made = entry.previews[isApplyGain ? 1 : 0];
    if (!made) {
        made = std::make_shared<const SoundPreview>(previewOf(*entry.working, isApplyGain));
    }
    return made;
}

std::int64_t PreviewCache::clippedSamples(const std::string& path) {
    return entryFor(path).clipped;
}

void PreviewCache::keepOnly(const std::vector<std::string>& paths) {
    const std::set<std::string> kept(paths.begin(), paths.end());
    std::erase_if(entries_, [&](const auto& item) { return !kept.contains(item.first); });
}

} // namespace zelk::preview
