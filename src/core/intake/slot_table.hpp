// The 32 sound slots behind the window's sound list, in plain C++ so that the rules can be
// tested and reused without a toolkit.
//
// Slots count from 0 and slot k holds sound number k of the exported file. The occupied slots
// always form an unbroken run 0 … n-1; every empty slot has empty cells and a frame count of 0.
// Frame counts are frames of the working format (24,000 Hz, one channel).
//
// A slot without its sound keeps its place, its source and its edits so that nothing of the
// project is lost, counts 0 frames and shows "-" as its seconds; no bank can be made while one
// is in the table (soundlessCount()). Its cause says why: its file is missing (gone or
// unreadable), its bank's sound has changed, the 50 s have no room for the sound found, or the
// sound found is shorter than the slot's trim (it ends before the trim does).
#pragma once

#include "error.hpp"
#include "intake/check_file.hpp"
#include "limits.hpp"
#include "source/sound_source.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zelk {

/// Rows first … last (inclusive) whose cells changed.
struct RowRange {
    int first = 0;
    int last = 0;
};

class SlotTable {
  public:
    /// Why an occupied slot is without its sound: the cause, the core's text naming the file,
    /// and its kind.
    struct Absence {
        enum class Cause {
            /// The sound cannot be had: its file is gone or unreadable.
            Missing,
            /// Its bank is there, but that sound is not the one the slot was made with.
            Changed,
            /// The sound was found, but with it the list would pass 50 seconds.
            NoRoom,
            /// The sound was found, but it ends before the slot's trim does.
            PastEnd,
        };
        Cause cause = Cause::Missing;
        std::string reason;
        ErrorKind kind = ErrorKind::Other;

        static Absence missing(std::string reason, ErrorKind kind) {
            return {Cause::Missing, std::move(reason), kind};
        }
        static Absence noRoom(std::string reason) {
            return {Cause::NoRoom, std::move(reason), ErrorKind::TooLong};
        }
        static Absence changed(std::string reason) {
            return {Cause::Changed, std::move(reason), ErrorKind::BankSoundChanged};
        }
        static Absence pastEnd(std::string reason) {
            return {Cause::PastEnd, std::move(reason), ErrorKind::TrimPastEnd};
        }
        /// A sound looked for and refused, its cause told by the refusal's kind: one found but
        /// too long is there, only not taken.
        static Absence refused(std::string reason, ErrorKind kind) {
            switch (kind) {
            case ErrorKind::TooLong:
                return noRoom(std::move(reason));
            case ErrorKind::BankSoundChanged:
                return changed(std::move(reason));
            case ErrorKind::TrimPastEnd:
                return pastEnd(std::move(reason));
            default:
                return missing(std::move(reason), kind);
            }
        }
        friend bool operator==(const Absence&, const Absence&) = default;
    };
    /// What a row holds besides its fixed number: the texts of its `col_sec` and
    /// `col_Filepath` cells, and where its sound comes from.
    struct Row {
        std::string sec;
        std::string path;
        SoundSource source;
        /// The length of the sound before the source's edits, so that an edit's length is
        /// known without reading the sound again.
        std::int64_t uneditedFrames = 0;
        /// Set while the slot is without its sound; the source then holds its file, bank number
        /// and edits only (no codes, even for a bank sound).
        std::optional<Absence> absence;

        bool hasSound() const { return !absence.has_value(); }
        bool isMissing() const { return absence && absence->cause == Absence::Cause::Missing; }
        bool lacksRoom() const { return absence && absence->cause == Absence::Cause::NoRoom; }
        bool isWithout(Absence::Cause cause) const { return absence && absence->cause == cause; }
    };
    /// One occupied slot as a value, so that a deleted slot can be put back exactly.
    struct Slot {
        Row row;
        std::int64_t frames = 0;
    };

    /// "Item_07" for slot 7.
    static std::string rowId(int slot);
    /// "07" for slot 7: the row's `col_Number` cell, which never changes.
    static std::string numberText(int slot);

    int file_total_number() const { return file_total_number_; }
    const std::array<std::int64_t, FILE_NUM_MAX>& file_sizes() const { return file_sizes_; }
    /// The total frame count of all occupied slots.
    std::int64_t file_total_size() const;
    const Row& row(int slot) const { return rows_.at(static_cast<std::size_t>(slot)); }
    Slot slot(int k) const { return Slot{row(k), file_sizes_.at(static_cast<std::size_t>(k))}; }
    /// The path cells of the occupied slots, slot 0 first.
    std::vector<std::string> paths() const;
    /// Where the sounds of the occupied slots come from, slot 0 first: the export's list.
    /// Slots without their sound are in it too, in their places, so that slot numbers stay
    /// true; a bank must not be made from it while soundlessCount() is not 0.
    std::vector<SoundSource> sources() const;
    /// The occupied slots without their sound, for either cause, in slot order.
    std::vector<int> soundlessSlots() const;
    int soundlessCount() const;
    /// Of those, the ones whose sound is missing.
    int missingCount() const;
    /// Of those, the ones without their sound for `cause`.
    int soundlessCount(Absence::Cause cause) const;

    /// "[0, 0, …, 0]": the 32 frame counts in slot order.
    std::string fileSizesLine() const;

    /// Fills slot n and raises n. `frames` is the sound's length before the source's edits;
    /// the slot counts its length after them. The caller has made sure that a slot is free and
    /// that the total stays within FRAME_NUM_MAX (see offerPath); a full table throws
    /// std::logic_error.
    void append(SoundSource source, std::string sec, std::int64_t frames);
    /// A WAV file at `path`.
    void append(std::string path, std::string sec, std::int64_t frames);
    /// Fills slot n without its sound: `source` keeps the file, the bank number (for a bank
    /// sound, whose codes are not there) and the edits; the slot counts 0 frames. Throws
    /// std::logic_error when the table is full.
    void appendSoundless(SoundSource source, Absence why);
    /// The slot appendSoundless would append, as a value (for replaceSlot).
    static Slot soundlessSlot(SoundSource source, Absence why);
    /// The soundless `slot`'s sound found: it takes `source` (its edits are the slot's own,
    /// kept) and counts its length. Refused when the total would pass FRAME_NUM_MAX: the slot
    /// stays without it, for want of room (`noRoomReason` naming the file), and false is
    /// returned. Throws std::logic_error for a slot that has its sound.
    bool recover(int slot, SoundSource source, std::int64_t uneditedFrames,
                 std::string noRoomReason);
    /// Gives the soundless `slot` a new reason. Throws std::logic_error for one with its sound.
    void setAbsence(int slot, Absence why);
    /// Puts `slot` (occupied) back exactly as `to`: a sound found again taken back, or taken
    /// again. Throws std::logic_error when the total would pass FRAME_NUM_MAX.
    void replaceSlot(int slot, Slot to);

    /// Puts `slot` at position `at` (0 … n), the later slots moving down one place: a deleted
    /// slot coming back. Throws std::logic_error when the table is full or `at` is beyond n.
    void insert(int at, Slot slot);
    /// Empties the last `count` occupied slots, as if they had never been appended.
    void removeLast(int count);

    /// The length of `slot`'s sound with `edits` in place of its own (only the trim counts
    /// for a bank sound). Throws std::out_of_range for a slot that is not occupied.
    std::int64_t editedFrames(int slot, const shaping::SoundEdits& edits) const;
    /// Whether the total would stay within FRAME_NUM_MAX with `edits` on `slot`.
    bool fitsWith(int slot, const shaping::SoundEdits& edits) const;
    /// Gives `slot` the edits `edits` (for a bank sound only their trim), its frame count and
    /// seconds text following. Refused, changing nothing, when the total would pass
    /// FRAME_NUM_MAX or the slot is without its sound (its length is unknown): returns false then.
    /// Throws std::out_of_range for an empty slot.
    bool setEdits(int slot, const shaping::SoundEdits& edits);

    /// Removes the given slots (any order, duplicates and empty slots allowed) from the
    /// bottom-most up, so that every slot still waiting keeps the sound that was chosen. Each
    /// removal moves the later slots up one by one, writing a line per move and then
    /// "file num = %d, totalsize=%d". `afterEach` runs after every single deletion request
    /// with its changed rows, if any.
    void deleteSlots(std::vector<int> slotNumbers, std::ostream& diag,
                     const std::function<void(std::optional<RowRange>)>& afterEach = {});

    /// Rearranges the occupied slots: slot k takes what slot order[k] held. `order` must be a
    /// permutation of 0 … n-1 (std::invalid_argument otherwise). Returns the rows that changed.
    std::optional<RowRange> reorder(const std::vector<int>& order);

  private:
    std::optional<RowRange> deleteSlot(int k, std::ostream& diag);

    int file_total_number_ = 0;
    std::array<std::int64_t, FILE_NUM_MAX> file_sizes_{};
    std::array<Row, FILE_NUM_MAX> rows_{};
};

/// The cause's name where a machine reads it ("missing", "changed", "no_room", "past_end").
const char* causeName(SlotTable::Absence::Cause cause);

/// The order (for SlotTable::reorder) that moves every chosen slot of the first `n` one place
/// up (`step` -1) or down (`step` +1). A chosen slot at the edge stays, and so does one that
/// would pass another chosen slot that stays. Identity when nothing can move.
std::vector<int> orderMovingByOne(int n, const std::vector<int>& chosen, int step);

/// The order that takes the chosen slots out, keeping their order, and puts them back together
/// in front of slot `before` (0 … n; n means at the end), as a drag of rows does.
std::vector<int> orderMovingBefore(int n, const std::vector<int>& chosen, int before);

/// True when `order` leaves every slot where it is.
bool isIdentity(const std::vector<int>& order);

} // namespace zelk
