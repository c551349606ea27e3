/*
 * Finds what an export is about to overwrite, by file identity instead of path text, and builds
 * the slots that take the place of the overwritten sounds.
 */
#include "export/replaced_bank.hpp"

#include "core/file/same_file.hpp"
#include "core/intake/seconds_text.hpp"

#include <algorithm>

namespace zelk::app {

std::vector<int> slotsReadFromFile(const std::vector<SoundSource>& sources,
                                   const std::string& output) {
    std::vector<int> slots;
    const std::optional<FileIdentity> written = identityOf(output);
    if (!written) {
        return slots; // a new file: no bank of the list is replaced
    }
    for (std::size_t k = 0; k < sources.size(); ++k) {
        // The bank test comes first, so other sounds cost no file system query. A bank without an
        // identity never matches, as `written` holds a value here.
        if (sources[k].isBankSound() && identityOf(sources[k].file) == written) {
            slots.push_back(static_cast<int>(k));
        }
    }
    return slots;
}

bool isOneOfFiles(const std::vector<std::string>& files, const std::string& output) {
    const std::optional<FileIdentity> written = identityOf(output);
    return written && std::any_of(files.begin(), files.end(), [&](const std::string& file) {
               return identityOf(file) == written;
           });
}

// Needs `was.codes` to be set, as it is dereferenced unchecked.
SlotTable::Slot slotOfRewrittenSound(const SoundSource& was, int slot) {
    const std::vector<std::uint8_t>& codes = *was.codes;
    const auto size = static_cast<std::int64_t>(codes.size());
    const std::int64_t start = std::clamp<std::int64_t>(was.edits.trimStart, 0, size);
    // The end is clamped against the start already clamped, so the range never runs backwards.
    // With 100 codes, a trim of 10 to 250 becomes 10 to 100, 90 frames; a trim of 10 to 5 becomes
    // empty.
    const std::int64_t end = std::clamp<std::int64_t>(was.edits.trimEnd, start, size);
    SoundSource now = SoundSource::fromBank(
        was.file, slot, std::vector<std::uint8_t>(codes.begin() + start, codes.begin() + end));
    SlotTable::Slot made;
    made.frames = end - start;
    made.row.sec = secondsText(made.frames);
    made.row.path = now.shownPath();
    // The trimmed length counts as the unedited one, because the trim is now part of the codes.
    made.row.uneditedFrames = made.frames;
    // Moved last, after shownPath() has been read from it.
    made.row.source = std::move(now);
    return made;
}

} // namespace zelk::app
