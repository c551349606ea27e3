/*
 * Turns a sound source into a decoded sound and then into previews, letting threads that want the
 * same result share the work. Under the mutex a thread either finds a shared future to wait on or
 * enters one of its own. Decoding and preview making then run without the mutex, and a promise
 * passes the result or the failure to those waiting. One map holds the readings with their
 * finished previews, one list the previews under way. A finished preview is filed only while the
 * map still holds the very reading it was made from.
 */
#include "pipeline/sound_pipeline.hpp"

#include "audio/checked_sound_file.hpp"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

namespace zelk {

SoundPipeline::SoundPipeline(SoundLoader decode) {
    setDecoder(std::move(decode));
}

void SoundPipeline::setDecoder(SoundLoader decode) {
    const std::lock_guard lock(mutex_);
    standIn_ = std::move(decode);
}

// The address of the codes keeps apart bank sounds whose file and number are equal but whose codes
// are not. The entry shares ownership of the codes, so the address cannot be reused while the key
// is in the map.
SoundPipeline::Key SoundPipeline::keyOf(const SoundSource& source) {
    return {source.file, source.bankSound, source.codes.get()};
}

SoundPipeline::SharedSound SoundPipeline::decodeOnce(const SoundSource& source,
                                                     CheckedSoundFile* opened) {
    if (source.isBankSound()) {
        return std::make_shared<const Sound>(workingSoundOf(source));
    }
    SoundLoader standIn;
    {
        // Copied under the mutex and called without it, so a long decoding holds up no other
        // request, and setDecoder() may replace the decoder meanwhile.
        const std::lock_guard lock(mutex_);
        standIn = standIn_;
    }
    if (standIn) {
        return std::make_shared<const Sound>(standIn(source.file));
    }
    return std::make_shared<const Sound>(opened != nullptr ? opened->decodeWorkingSound()
                                                           : loadWorkingSound(source.file));
}

std::shared_ptr<const Sound> SoundPipeline::workingSound(const SoundSource& source) {
    std::optional<FileStamp> stamp;
    if (!source.isBankSound()) {
        // Taken before reading: a file that changes while it is read is read again next time.
        stamp = stampOf(source.file);
        if (!stamp) {
            // Gone or out of reach: the decoder says why, in its words, and nothing is kept.
            return decodeOnce(source);
        }
    }
    return keptOrDecoded(source, stamp, nullptr);
}

std::shared_ptr<const Sound> SoundPipeline::workingSound(CheckedSoundFile& file) {
    // The stamp of the file that was opened, taken before its header was read: what is kept
    // is that file's sound, even when its name has been given to another file since.
    return keptOrDecoded(SoundSource::wav(file.path()), file.stamp(), &file);
}

SoundPipeline::SharedSound SoundPipeline::keptOrDecoded(const SoundSource& source,
                                                        const std::optional<FileStamp>& stamp,
                                                        CheckedSoundFile* opened) {
    const Key key = keyOf(source);
    std::promise<SharedSound> promise;
    std::shared_future<SharedSound> working;
    {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        // For a bank sound both stamps are empty and compare equal, so a known key is enough. For
        // a WAV file a changed stamp leads to the other branch.
        if (found != entries_.end() && found->second.stamp == stamp) {
            working = found->second.working;
            found->second.lastUse = ++uses_;
        } else {
            Entry entry;
            entry.stamp = stamp;
            entry.codes = source.codes;
            entry.working = promise.get_future().share();
            entry.lastUse = ++uses_;
            // Replaces an entry with an old stamp as a whole, its previews included. Threads still
            // waiting on the old reading hold their own copy of the future and get their result.
            entries_.insert_or_assign(key, entry);
        }
    }
    // Waits outside the mutex, since the reading may still be running in another thread.
    if (working.valid()) {
        return working.get(); // rethrows the failure of a reading still shared
    }
    // The future is already visible to other threads, so both ways out must settle the promise.
    try {
        SharedSound sound = decodeOnce(source, opened);
        promise.set_value(sound);
        return sound;
    } catch (...) {
        promise.set_exception(std::current_exception());
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        // Removing the entry makes the next request read again. The stamp is compared because
        // another thread may have put in an entry for a newer file since.
        if (found != entries_.end() && found->second.stamp == stamp &&
            found->second.previews.empty()) {
            entries_.erase(found);
        }
        throw;
    }
}

std::shared_ptr<const preview::SoundPreview> SoundPipeline::preview(const SoundSource& source,
                                                                    bool isApplyGain) {
    const SharedSound working = workingSound(source);
    // A bank sound travels with its codes as they are: the gain never reaches it.
    const bool lowered = isApplyGain && !source.isBankSound();
    const Key key = keyOf(source);
    // Call with the mutex held; the pointer is good only until it is released.
    const auto entryOfThisSound = [&]() -> Entry* {
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            return nullptr;
        }
        // Still the reading this preview was made from, not one of a newer file.
        Entry& entry = found->second;
        // get() on an unfinished reading would block with the mutex held and stall the other
        // requests.
        if (entry.working.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return nullptr;
        }
        try {
            // Compares addresses, not samples: the same shared object means the same reading.
            return entry.working.get() == working ? &entry : nullptr;
        } catch (...) {
            return nullptr; // a newer reading that failed
        }
    };
    std::promise<SharedPreview> promise;
    std::shared_future<SharedPreview> pending;
    std::uint64_t id = 0;
    {
        const std::lock_guard lock(mutex_);
        if (Entry* entry = entryOfThisSound()) {
            if (auto kept = entry->find(source.edits, lowered)) {
                return kept;
            }
        }
        // The reading is part of the match, so a preview under way from a file's old contents is
        // not handed to a caller who has the new ones.
        const auto same = std::find_if(making_.begin(), making_.end(), [&](const Making& m) {
            return m.key == key && m.working == working && m.lowered == lowered &&
                   m.edits == source.edits;
        });
        if (same != making_.end()) {
            pending = same->preview;
        } else {
            id = ++makings_;
            making_.push_back(
                {id, key, working, source.edits, lowered, promise.get_future().share()});
        }
    }
    if (pending.valid()) {
        return pending.get(); // rethrows the failure of the making shared
    }
    SharedPreview made;
    try {
        made = std::make_shared<const preview::SoundPreview>(
            preview::editedPreview(*working, source, lowered));
        // The making is still listed here, so a thread that asks before the lock below finds a
        // future that is ready.
        promise.set_value(made);
    } catch (...) {
        promise.set_exception(std::current_exception());
        const std::lock_guard lock(mutex_);
        forgetMaking(id);
        throw;
    }
    // Kept in the same step as it stops being made, so that nobody starts it again between.
    const std::lock_guard lock(mutex_);
    forgetMaking(id);
    // The entry may have been dropped or replaced during the making; the preview is then returned
    // without being kept.
    if (Entry* entry = entryOfThisSound()) {
        if (auto kept = entry->find(source.edits, lowered)) {
            return kept;
        }
        entry->keep({source.edits, lowered, made});
    }
    return made;
}

void SoundPipeline::forgetMaking(std::uint64_t id) {
    std::erase_if(making_, [id](const Making& m) { return m.id == id; });
}

// Counts only what is finished, without waiting: a reading under way adds nothing. One second at
// 24,000 Hz comes to 48,000 bytes, and 168,000 more for each preview.
std::size_t SoundPipeline::bytesOf(const Entry& entry) {
    std::size_t bytes = 0;
    if (entry.working.valid() &&
        entry.working.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        try {
            bytes += entry.working.get()->samples.size() * sizeof(std::int16_t);
        } catch (...) {
            // A failed reading holds nothing.
        }
    }
    for (const auto& made : entry.previews) {
        if (made.preview) {
            const std::size_t samples = made.preview->converted.size();
            // unscaled, converted and held samples, and the codes
            bytes += samples * (3 * sizeof(std::int16_t) + sizeof(std::uint8_t));
        }
    }
    return bytes;
}

std::shared_ptr<const preview::SoundPreview> SoundPipeline::keptPreview(const SoundSource& source,
                                                                        bool isApplyGain) {
    std::optional<FileStamp> stamp;
    if (!source.isBankSound()) {
        // Asked before the mutex is taken, so a slow file system does not hold up other threads.
        stamp = stampOf(source.file);
        if (!stamp) {
            return nullptr;
        }
    }
    const bool lowered = isApplyGain && !source.isBankSound();
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(keyOf(source));
    // A preview of the file's earlier contents counts as not kept.
    if (found == entries_.end() || found->second.stamp != stamp) {
        return nullptr;
    }
    return found->second.find(source.edits, lowered);
}

std::shared_ptr<const preview::SoundPreview>
SoundPipeline::keptPreviewAsLastRead(const SoundSource& source, bool isApplyGain) {
    const bool lowered = isApplyGain && !source.isBankSound();
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(keyOf(source));
    if (found == entries_.end()) {
        return nullptr;
    }
    return found->second.find(source.edits, lowered);
}

std::shared_ptr<const preview::SoundPreview>
SoundPipeline::Entry::find(const shaping::SoundEdits& edits, bool lowered) const {
    for (const Made& made : previews) {
        if (made.lowered == lowered && made.edits == edits) {
            return made.preview;
        }
    }
    return nullptr;
}

// The fifth preview pushes out the one made first, however recently it was looked up. Callers that
// hold the dropped one keep it alive through their pointer.
void SoundPipeline::Entry::keep(Made made) {
    // Both gains of the sound as it is now and as it was, and little more.
    constexpr std::size_t kKept = 4;
    if (previews.size() >= kKept) {
        previews.erase(previews.begin());
    }
    previews.push_back(std::move(made));
}

void SoundPipeline::keepOnly(const std::vector<SoundSource>& sources, std::size_t spareBytes) {
    std::set<Key> listed;
    for (const SoundSource& source : sources) {
        listed.insert(keyOf(source));
    }
    const std::lock_guard lock(mutex_);
    // Iterators can be collected and erased one by one because erasing from a map leaves the
    // others valid.
    std::vector<std::map<Key, Entry>::iterator> spare;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!listed.contains(it->first)) {
            spare.push_back(it);
        }
    }
    // Most recently used first. Asking for the working sound or for preview() renews lastUse;
    // looking up a kept preview does not.
    std::sort(spare.begin(), spare.end(),
              [](const auto& a, const auto& b) { return a->second.lastUse > b->second.lastUse; });
    std::size_t kept = 0;
    for (const auto& it : spare) {
        // The sum also counts what is erased, so once the limit is passed all older entries go.
        // With room for 100 bytes and sizes 60, 50 and 10, only the first stays.
        kept += bytesOf(it->second);
        if (kept > spareBytes) {
            entries_.erase(it);
        }
    }
}

SoundLoader loaderThrough(std::shared_ptr<SoundPipeline> pipeline) {
    return [pipeline = std::move(pipeline)](const std::string& path) {
        // The lambda returns by value, so the caller gets its own copy and the kept sound stays
        // unchanged.
        return *pipeline->workingSound(SoundSource::wav(path));
    };
}

CheckedFileLoader checkedFileLoaderThrough(std::shared_ptr<SoundPipeline> pipeline) {
    return [pipeline = std::move(pipeline)](CheckedSoundFile& file) {
        return *pipeline->workingSound(file);
    };
}

} // namespace zelk
