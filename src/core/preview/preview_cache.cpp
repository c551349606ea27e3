/*
 * Serves previews from a map in which each entry holds the file state it was made from and one
 * preview per gain setting. A miss or a changed state replaces the whole entry with a single fresh
 * preview; the second is derived from the first when it is asked for.
 */
#include "preview/preview_cache.hpp"

#include <filesystem>
#include <set>
#include <system_error>

namespace zelk::preview {

PreviewCache::Key PreviewCache::keyOf(const SoundSource& source) {
    return {source.file, source.bankSound, source.codes.get()};
}

std::shared_ptr<const SoundPreview> PreviewCache::preview(const SoundSource& source,
                                                          bool isApplyGain) {
    // Read before the decoding: if the file changes in between, the entry carries the older state
    // and is made again next time.
    FileState state;
    bool stateKnown = true;
    if (!source.isBankSound()) {
        namespace fs = std::filesystem;
        std::error_code sizeError;
        std::error_code timeError;
        state.size = fs::file_size(source.file, sizeError);
        state.changed = static_cast<std::int64_t>(
            fs::last_write_time(source.file, timeError).time_since_epoch().count());
        stateKnown = !sizeError && !timeError;
    }
    const Key key = keyOf(source);
    auto found = entries_.find(key);
    // A state that could not be read never counts as a match, even against an equal entry.
    if (found == entries_.end() || !stateKnown || found->second.state != state) {
        // New, changed or gone: read it again; a file that is gone fails here with the
        // loader's text.
        Entry entry;
        entry.state = state;
        entry.previews[isApplyGain] =
            std::make_shared<const SoundPreview>(previewSource(source, isApplyGain));
        return entries_.insert_or_assign(key, std::move(entry)).first->second.previews[isApplyGain];
    }
    auto& made = found->second.previews[isApplyGain];
    if (!made) {
        // An entry is stored only once one preview has been made, so when this one is missing the
        // other exists.
        const auto& other = found->second.previews[!isApplyGain];
        if (source.isBankSound()) {
            made = other; // no gain for a bank sound either way
        } else {
            // The other preview holds the file's sound already: no decoding again.
            Sound working;
            working.samples = other->unscaled;
            made = std::make_shared<const SoundPreview>(previewOf(std::move(working), isApplyGain));
        }
    }
    return made;
}

void PreviewCache::keepOnly(const std::vector<SoundSource>& sources) {
    std::set<Key> kept;
    for (const SoundSource& source : sources) {
        kept.insert(keyOf(source));
    }
    std::erase_if(entries_, [&](const auto& item) { return !kept.contains(item.first); });
}

} // namespace zelk::preview
