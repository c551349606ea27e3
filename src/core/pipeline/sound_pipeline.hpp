// The one road of a slot's sound, with each stage's result kept: the source (a WAV file or a
// bank's sound) → the working sound (24,000 Hz, one channel, 16-bit, decoded and converted
// once) → the preview (the export's gain, the 7-bit codes, what the synthesizer holds, the
// figures). The list's marks, the preview, the export and the send all ask here, from any
// thread, so an unchanged file is decoded once however many of them want it.
//
// A WAV file's results are kept while its stamp (which file, its size, its time of last
// change) stays as it was when it was read: a file rewritten under the same name is read
// again. A bank sound's codes never change, so its results are kept as long as the sound is.
#pragma once

#include "audio/sound.hpp"
#include "audio/sound_loader.hpp"
#include "file/file_stamp.hpp"
#include "preview/sound_preview.hpp"
#include "source/sound_source.hpp"

#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zelk {

class SoundPipeline {
  public:
    /// `decode` reads a WAV file in the working format (loadWorkingSound when empty).
    explicit SoundPipeline(SoundLoader decode = {});
    SoundPipeline(const SoundPipeline&) = delete;
    SoundPipeline& operator=(const SoundPipeline&) = delete;

    /// Reads WAV files with `decode` from now on (loadWorkingSound when empty); what was read
    /// before is kept. Tests count or hold decoding with it.
    void setDecoder(SoundLoader decode);

    /// The working sound of `source`, before any gain. Two threads asking for the same file at
    /// once share one decoding. Throws zelk::Error naming the file and the reason; a failure is
    /// not kept, so asking again reads the file again.
    std::shared_ptr<const Sound> workingSound(const SoundSource& source);

    /// The working sound of the sound file `file` its caller has opened and checked (the
    /// intake), kept by the stamp of the file that was opened; else decoded from that opening. A
    /// decoder given by setDecoder still gets the path: a test that counts or holds decoding
    /// sees the intake's too. Throws like workingSound.
    std::shared_ptr<const Sound> workingSound(CheckedSoundFile& file);

    /// The preview of `source` with its edits and the gain as chosen (a bank sound never takes
    /// the gain). Edits change no key of the decoding: the file is not read again for them.
    /// Throws like workingSound.
    std::shared_ptr<const preview::SoundPreview> preview(const SoundSource& source,
                                                         bool isApplyGain);

    /// The preview that preview() would give, when it is kept already; nothing otherwise (it
    /// is never made here, so this never waits on a decoding).
    std::shared_ptr<const preview::SoundPreview> keptPreview(const SoundSource& source,
                                                             bool isApplyGain);

    /// The preview kept for `source` as its file was when last read, without asking the file
    /// system whether it has changed since (which may wait, on a mount that does not answer):
    /// for a caller that must not wait and has a worker look at the file.
    std::shared_ptr<const preview::SoundPreview> keptPreviewAsLastRead(const SoundSource& source,
                                                                       bool isApplyGain);

    /// Forgets the sources not among these, except the most recently used of them while they
    /// take no more than `spareBytes` in all: a sound deleted and brought back by an undo, or
    /// one being read for a drop not yet in the list, is not decoded again.
    void keepOnly(const std::vector<SoundSource>& sources, std::size_t spareBytes = kSpareBytes);

    /// What keepOnly keeps beside the list by default: about ten full lists.
    static constexpr std::size_t kSpareBytes = std::size_t{128} << 20;

  private:
    using SharedSound = std::shared_ptr<const Sound>;
    /// The file, the sound's number in a bank (-1 for a WAV file) and the bank sound's codes.
    using Key = std::tuple<std::string, int, const void*>;
    struct Entry {
        std::optional<FileStamp> stamp; ///< a WAV file's, as it was before it was read
        /// Keeps a bank sound's codes, and so the address in its key, alive.
        std::shared_ptr<const std::vector<std::uint8_t>> codes;
        std::shared_future<SharedSound> working;
        /// The previews made of this reading, by the slot's edits and the gain.
        struct Made {
            shaping::SoundEdits edits;
            bool lowered = false;
            std::shared_ptr<const preview::SoundPreview> preview;
        };
        std::vector<Made> previews;
        std::uint64_t lastUse = 0;

        std::shared_ptr<const preview::SoundPreview> find(const shaping::SoundEdits& edits,
                                                          bool lowered) const;
        /// Keeps `made`, and only the few made last: dragging an edit makes many on the way.
        void keep(Made made);
    };
    static std::size_t bytesOf(const Entry& entry);

    static Key keyOf(const SoundSource& source);
    /// Decodes `source`: from `opened`, when given, unless a stand-in decoder is set.
    SharedSound decodeOnce(const SoundSource& source, CheckedSoundFile* opened = nullptr);
    /// The kept working sound of `source` while its stamp is `stamp`, or a new decoding kept
    /// under it.
    SharedSound keptOrDecoded(const SoundSource& source, const std::optional<FileStamp>& stamp,
                              CheckedSoundFile* opened);

    using SharedPreview = std::shared_ptr<const preview::SoundPreview>;
    /// A preview being made: a second thread asking for the same one (the window's sound and
    /// the list's clip count after an edit) waits for it instead of making it again.
    struct Making {
        std::uint64_t id = 0;
        Key key;
        SharedSound working;
        shaping::SoundEdits edits;
        bool lowered = false;
        std::shared_future<SharedPreview> preview;
    };
    /// Takes the making `id` off the list; the mutex is held.
    void forgetMaking(std::uint64_t id);

    /// A test's stand-in for the decoding; empty for the real one.
    SoundLoader standIn_;
    std::mutex mutex_;
    std::map<Key, Entry> entries_;
    std::vector<Making> making_;
    std::uint64_t uses_ = 0;
    std::uint64_t makings_ = 0;
};

/// A loader for the intake and the bank's making that reads through `pipeline`: an unchanged
/// file already read is not decoded again. The loader keeps the pipeline alive, so a worker may
/// outlive whoever made it.
SoundLoader loaderThrough(std::shared_ptr<SoundPipeline> pipeline);

/// The same for a caller that has opened and checked the file itself (the intake): a file that
/// is not kept yet is decoded from that opening.
CheckedFileLoader checkedFileLoaderThrough(std::shared_ptr<SoundPipeline> pipeline);

} // namespace zelk
