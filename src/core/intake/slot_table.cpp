/*
 * Keeps the ordered list of sounds in two parallel arrays, rows_ and file_sizes_, whose first
 * file_total_number_ entries are occupied. Additions go through insert, and removals close the gap
 * and clear what they free, so the sum of file_sizes_ stays the total length. A slot may lack its
 * sound; it then counts no frames until recover gives it one. recover, replaceSlot and setEdits
 * enforce the limit on the total, whereas append and insert check only the number of slots and
 * leave the length to the caller. New orders are worked out by free functions and applied by
 * reorder.
 */
#include "intake/slot_table.hpp"

#include "audio/sound_formats.hpp"
#include "error.hpp"
#include "intake/past_the_total_text.hpp"
#include "intake/seconds_text.hpp"
#include "shaping/apply_edits.hpp"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <stdexcept>

namespace zelk {

std::string SlotTable::rowId(int slot) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "Item_%02d", slot);
    return buf;
}

std::string SlotTable::numberText(int slot) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", slot);
    return buf;
}

std::int64_t SlotTable::file_total_size() const {
    // Sums the whole array, unoccupied entries included, which is why a removal has to write zeros
    // back. The int64_t seed sets the type of the running sum.
    return std::accumulate(file_sizes_.begin(), file_sizes_.end(), std::int64_t{0});
}

std::vector<std::string> SlotTable::paths() const {
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(file_total_number_));
    for (int k = 0; k < file_total_number_; ++k) {
        list.push_back(row(k).path);
    }
    return list;
}

std::vector<SoundSource> SlotTable::sources() const {
    std::vector<SoundSource> list;
    list.reserve(static_cast<std::size_t>(file_total_number_));
    for (int k = 0; k < file_total_number_; ++k) {
        list.push_back(row(k).source);
    }
    return list;
}

std::vector<int> SlotTable::soundlessSlots() const {
    std::vector<int> list;
    for (int k = 0; k < file_total_number_; ++k) {
        if (!row(k).hasSound()) {
            list.push_back(k);
        }
    }
    return list;
}

int SlotTable::soundlessCount() const {
    return static_cast<int>(soundlessSlots().size());
}

int SlotTable::missingCount() const {
    return soundlessCount(Absence::Cause::Missing);
}

int SlotTable::soundlessCount(Absence::Cause cause) const {
    int count = 0;
    for (int k = 0; k < file_total_number_; ++k) {
        count += row(k).isWithout(cause) ? 1 : 0;
    }
    return count;
}

std::string SlotTable::fileSizesLine() const {
    std::string line = "[";
    // Runs over the whole array and not just the occupied slots, so unused entries show up as
    // zeros.
    for (std::size_t k = 0; k < file_sizes_.size(); ++k) {
        if (k > 0) {
            line += ", ";
        }
        line += std::to_string(file_sizes_[k]);
    }
    return line + "]";
}

void SlotTable::append(SoundSource source, std::string sec, std::int64_t frames) {
    // Two lengths are kept: the row holds the unedited one, from which later edits are worked out
    // afresh, and file_sizes_ the edited one, which counts towards the total.
    const std::int64_t edited = shaping::editedFrameCount(frames, source.edits);
    // A braced list is evaluated from left to right, so shownPath() has run before the source is
    // moved from.
    insert(file_total_number_,
           Slot{Row{std::move(sec), source.shownPath(), std::move(source), frames, {}}, edited});
}

void SlotTable::append(std::string path, std::string sec, std::int64_t frames) {
    append(SoundSource::wav(std::move(path)), std::move(sec), frames);
}

namespace {

// The seconds cell of a slot whose length is unknown.
const char* const kUnknownSeconds = "-";

/// The path cell of a slot without its sound: a bank sound has no codes then, but keeps its
/// number.
std::string soundlessPathOf(const SoundSource& source) {
    // Without a bank number the file name is the whole text; with number 7 the text is the file
    // name followed by " #07".
    if (source.bankSound < 0) {
        return source.file;
    }
    char number[16];
    std::snprintf(number, sizeof number, " #%02d", source.bankSound);
    return source.file + number;
}

} // namespace

void SlotTable::appendSoundless(SoundSource source, Absence why) {
    insert(file_total_number_, soundlessSlot(std::move(source), std::move(why)));
}

SlotTable::Slot SlotTable::soundlessSlot(SoundSource source, Absence why) {
    // Only the codes are let go. File, bank number and edits stay in the row, so recover can apply
    // those edits to the sound once it is found.
    source.codes = nullptr;
    std::string path = soundlessPathOf(source);
    Row row{kUnknownSeconds, std::move(path), std::move(source), 0, std::move(why)};
    return Slot{std::move(row), 0};
}

// Gives a soundless slot its sound, with the edits the slot had been holding. False means the
// sound would take the total past the limit: the slot then keeps its path, source and edits, gets
// noRoomReason as its absence, and can be tried again. Calling this for an unoccupied slot or one
// that has its sound throws.
bool SlotTable::recover(int slot, SoundSource source, std::int64_t uneditedFrames,
                        std::string noRoomReason) {
    if (slot < 0 || slot >= file_total_number_ || row(slot).hasSound()) {
        throw std::logic_error("only a slot without its sound can find it");
    }
    const auto k = static_cast<std::size_t>(slot);
    Row& found = rows_[k];
    source.edits = editsTakenBy(source, found.source.edits);
    const std::int64_t frames = shaping::editedFrameCount(uneditedFrames, source.edits);
    // A slot built by soundlessSlot counts 0 frames, so nothing has to be subtracted from the
    // total first.
    if (file_total_size() + frames > FRAME_NUM_MAX) {
        found.absence = Absence::noRoom(std::move(noRoomReason));
        return false;
    }
    // The shown path is taken before the source is moved into the row.
    found.path = source.shownPath();
    found.source = std::move(source);
    found.uneditedFrames = uneditedFrames;
    found.absence.reset();
    found.sec = secondsText(frames);
    file_sizes_[k] = frames;
    return true;
}

void SlotTable::setAbsence(int slot, Absence why) {
    if (slot < 0 || slot >= file_total_number_ || row(slot).hasSound()) {
        throw std::logic_error("only a slot without its sound has a reason for it");
    }
    rows_[static_cast<std::size_t>(slot)].absence = std::move(why);
}

void SlotTable::replaceSlot(int slot, Slot to) {
    if (slot < 0 || slot >= file_total_number_) {
        throw std::logic_error("only an occupied slot can be replaced");
    }
    const auto k = static_cast<std::size_t>(slot);
    // The old length goes out before the new one comes in, so a full list still accepts a sound no
    // longer than the one it replaces. The test stands before the writes, so a throw leaves the
    // slot unchanged.
    if (file_total_size() - file_sizes_[k] + to.frames > FRAME_NUM_MAX) {
        throw std::logic_error("the slot's sound no longer fits in the list");
    }
    rows_[k] = std::move(to.row);
    file_sizes_[k] = to.frames;
}

// Puts a slot at `at`, pushing that one and those after it one place down; `at` equal to
// file_total_number_ appends. Both checks throw before anything moves. The total length is not
// checked, so callers need to have made sure of it.
void SlotTable::insert(int at, Slot slot) {
    if (file_total_number_ >= FILE_NUM_MAX) {
        throw std::logic_error("no free sound slot");
    }
    if (at < 0 || at > file_total_number_) {
        throw std::logic_error("a slot can only be put among the occupied ones");
    }
    const auto k = static_cast<std::size_t>(at);
    const auto n = static_cast<std::size_t>(file_total_number_);
    // Moves from the back because the ranges overlap: inserting at 1 among 3 rows moves row 2 to
    // 3, then row 1 to 2. The check for a full table ensures that entry n exists. The sizes below
    // must shift in the same way, or rows and lengths would no longer match.
    std::move_backward(rows_.begin() + static_cast<std::ptrdiff_t>(k),
                       rows_.begin() + static_cast<std::ptrdiff_t>(n),
                       rows_.begin() + static_cast<std::ptrdiff_t>(n + 1));
    std::move_backward(file_sizes_.begin() + static_cast<std::ptrdiff_t>(k),
                       file_sizes_.begin() + static_cast<std::ptrdiff_t>(n),
                       file_sizes_.begin() + static_cast<std::ptrdiff_t>(n + 1));
    rows_[k] = std::move(slot.row);
    file_sizes_[k] = slot.frames;
    ++file_total_number_;
}

void SlotTable::removeLast(int count) {
    // A count beyond the occupied slots empties the table, and a negative one removes nothing.
    count = std::clamp(count, 0, file_total_number_);
    for (int k = file_total_number_ - count; k < file_total_number_; ++k) {
        rows_[static_cast<std::size_t>(k)] = Row{};
        file_sizes_[static_cast<std::size_t>(k)] = 0;
    }
    file_total_number_ -= count;
}

std::int64_t SlotTable::editedFrames(int slot, const shaping::SoundEdits& edits) const {
    if (slot < 0 || slot >= file_total_number_) {
        throw std::out_of_range("no sound in slot " + std::to_string(slot));
    }
    // Starts from the unedited length, so new edits replace the old ones instead of adding to
    // them.
    return shaping::editedFrameCount(row(slot).uneditedFrames, edits);
}

bool SlotTable::fitsWith(int slot, const shaping::SoundEdits& edits) const {
    // The slot's present length is taken out, or it would count twice. An index outside the array
    // throws here, an unoccupied one inside it in editedFrames.
    const std::int64_t others = file_total_size() - file_sizes_.at(static_cast<std::size_t>(slot));
    return others + editedFrames(slot, edits) <= FRAME_NUM_MAX;
}

// Puts new edits in place of the slot's present ones. Returns false, with nothing changed, when
// the slot has no sound or the edited length would not fit.
bool SlotTable::setEdits(int slot, const shaping::SoundEdits& edits) {
    if (!row(slot).hasSound() || !fitsWith(slot, edits)) {
        return false;
    }
    const auto k = static_cast<std::size_t>(slot);
    Row& changed = rows_[k];
    // What is stored is the result of editsTakenBy, so the length and the seconds below are worked
    // out from that and not from the argument.
    changed.source.edits = editsTakenBy(changed.source, edits);
    file_sizes_[k] = editedFrames(slot, changed.source.edits);
    changed.sec = secondsText(file_sizes_[k]);
    return true;
}

// Removes slot k by copying each later row one place up and clearing the last. The range returned
// covers the rows to redraw, the emptied one included: deleting slot 1 of 4 gives {1, 3}. An
// unoccupied k gives nothing and writes no line.
std::optional<RowRange> SlotTable::deleteSlot(int k, std::ostream& diag) {
    const int n = file_total_number_;
    if (k < 0 || k >= n) {
        return std::nullopt;
    }
    rows_[static_cast<std::size_t>(k)] = Row{};
    file_sizes_[static_cast<std::size_t>(k)] = 0;
    if (k != n - 1) {
        for (int i = k; i <= n - 2; ++i) {
            const auto to = static_cast<std::size_t>(i);
            const auto from = to + 1;
            rows_[to] = rows_[from];
            file_sizes_[to] = file_sizes_[from];
            // Reads rows_[from] after the transfer, which works because the row was copied and not
            // moved.
            diag << SlotTable::rowId(i) << ' ' << SlotTable::rowId(i + 1) << ' '
                 << numberText(i + 1) << ' ' << rows_[from].sec << ' ' << rows_[from].path << '\n';
        }
        rows_[static_cast<std::size_t>(n - 1)] = Row{};
        file_sizes_[static_cast<std::size_t>(n - 1)] = 0;
    }
    --file_total_number_;
    char line[96];
    // The deleted length has already been cleared or overwritten, so the total printed is the new
    // one.
    std::snprintf(line, sizeof line, "file num = %d, totalsize=%lld", file_total_number_,
                  static_cast<long long>(file_total_size()));
    diag << line << '\n';
    return RowRange{k, n - 1};
}

void SlotTable::deleteSlots(std::vector<int> slotNumbers, std::ostream& diag,
                            const std::function<void(std::optional<RowRange>)>& afterEach) {
    std::sort(slotNumbers.begin(), slotNumbers.end());
    // Duplicates must go: after slot 3 is deleted, a second 3 would delete the sound that moved up
    // into its place.
    slotNumbers.erase(std::unique(slotNumbers.begin(), slotNumbers.end()), slotNumbers.end());
    // Deleting a slot moves only the slots below it, so going upwards keeps every waiting
    // slot where it was chosen.
    for (auto it = slotNumbers.rbegin(); it != slotNumbers.rend(); ++it) {
        const std::optional<RowRange> changed = deleteSlot(*it, diag);
        if (afterEach) {
            // Called for unoccupied numbers too, with an empty range.
            afterEach(changed);
        }
    }
}

// Rearranges the occupied slots so that place k gets the row from slot order[k]: rows a, b, c with
// {2, 0, 1} become c, a, b. Returns the span from the first to the last place that changed, or
// nothing when the order changes none.
std::optional<RowRange> SlotTable::reorder(const std::vector<int>& order) {
    const int n = file_total_number_;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(static_cast<std::size_t>(n));
    std::iota(expected.begin(), expected.end(), 0);
    // Comparing the sorted copy with 0 to n - 1 rejects gaps, duplicates and a wrong length in one
    // test. It comes before the moves, since a duplicate would read a row already moved from.
    if (sorted != expected) {
        throw std::invalid_argument("a new order must name every occupied slot once");
    }
    std::optional<RowRange> changed;
    // The rows are gathered aside, because writing them in place would overwrite some that are
    // still to be read.
    std::array<Row, FILE_NUM_MAX> rows;
    std::array<std::int64_t, FILE_NUM_MAX> sizes{};
    for (int k = 0; k < n; ++k) {
        const auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
        rows[static_cast<std::size_t>(k)] = std::move(rows_[from]);
        sizes[static_cast<std::size_t>(k)] = file_sizes_[from];
        if (order[static_cast<std::size_t>(k)] != k) {
            // The first differing place is kept while the end follows along: {0, 2, 1, 3} gives
            // {1, 2}.
            changed = RowRange{changed ? changed->first : k, k};
        }
    }
    for (int k = 0; k < n; ++k) {
        rows_[static_cast<std::size_t>(k)] = std::move(rows[static_cast<std::size_t>(k)]);
        file_sizes_[static_cast<std::size_t>(k)] = sizes[static_cast<std::size_t>(k)];
    }
    return changed;
}

const char* causeName(SlotTable::Absence::Cause cause) {
    switch (cause) {
    case SlotTable::Absence::Cause::Missing:
        // Leaves the switch for the shared return below, which also answers for a value outside
        // the enumeration.
        break;
    case SlotTable::Absence::Cause::Changed:
        return "changed";
    case SlotTable::Absence::Cause::NoRoom:
        return "no_room";
    case SlotTable::Absence::Cause::PastEnd:
        return "past_end";
    }
    return "missing";
}

// Works out the order in which the chosen slots move one place, for reorder to apply. Only the
// sign of `step` counts: negative moves up, anything else down. With n = 4, slots 1 and 2 chosen
// and step -1, the result is {1, 2, 0, 3}; with 0 and 1 chosen it stays {0, 1, 2, 3}. Numbers
// outside 0 to n - 1 are ignored.
std::vector<int> orderMovingByOne(int n, const std::vector<int>& chosen, int step) {
    std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    std::vector<bool> picked(order.size(), false);
    for (const int k : chosen) {
        if (k >= 0 && k < n) {
            picked[static_cast<std::size_t>(k)] = true;
        }
    }
    // Walk from the side the slots move towards, so that a chosen slot blocked by the edge
    // (or by a chosen one that could not move) blocks the ones behind it too.
    const bool up = step < 0;
    for (int i = up ? 1 : n - 2; up ? i < n : i >= 0; i += up ? 1 : -1) {
        const int to = i + (up ? -1 : 1);
        const auto a = static_cast<std::size_t>(i);
        const auto b = static_cast<std::size_t>(to);
        if (picked[a] && !picked[b]) {
            std::swap(order[a], order[b]);
            // The mark travels with its slot, which frees the place for the next chosen one.
            // Elements of vector<bool> are proxies, hence its own swap.
            picked.swap(picked[a], picked[b]);
        }
    }
    return order;
}

// Works out the order that gathers the chosen slots in front of slot `before`, counted in the old
// order. With n = 5, slots 0 and 3 chosen and before = 2, the three passes give 1, then 0 and 3,
// then 2 and 4. The chosen ones keep their order in the table, however `chosen` lists them.
std::vector<int> orderMovingBefore(int n, const std::vector<int>& chosen, int before) {
    std::vector<bool> picked(static_cast<std::size_t>(std::max(n, 0)), false);
    for (const int k : chosen) {
        if (k >= 0 && k < n) {
            picked[static_cast<std::size_t>(k)] = true;
        }
    }
    // A value of n puts the chosen slots at the end; the clamp also keeps the passes below within
    // `picked`.
    before = std::clamp(before, 0, std::max(n, 0));
    std::vector<int> order;
    order.reserve(picked.size());
    for (int k = 0; k < before; ++k) {
        if (!picked[static_cast<std::size_t>(k)]) {
            order.push_back(k);
        }
    }
    for (int k = 0; k < n; ++k) {
        if (picked[static_cast<std::size_t>(k)]) {
            order.push_back(k);
        }
    }
    for (int k = before; k < n; ++k) {
        if (!picked[static_cast<std::size_t>(k)]) {
            order.push_back(k);
        }
    }
    return order;
}

// True for an empty order as well, so a caller can skip a reorder that would change nothing.
bool isIdentity(const std::vector<int>& order) {
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (order[k] != static_cast<int>(k)) {
            return false;
        }
    }
    return true;
}

} // namespace zelk
