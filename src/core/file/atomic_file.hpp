// Saving files so that a failure never leaves a half-written file under the target's name:
// the data goes to a temporary file in the target's folder, which is then renamed into place.
// Every writer of the project's output files (the bank, extracted sounds) saves this way.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelk {

enum class Overwrite {
    Refuse,  ///< an existing target stays, and the move fails
    Replace, ///< an existing target is replaced in one step
};

enum class Durability {
    Synced,   ///< flushed to disk before the rename, the folder after it
    NotSynced ///< left to the system: for files that can be made again at any time
};

/// A complete new file under a temporary name beside its target. Until commit() the target is
/// untouched; whatever of its own the object still holds (the new file before a commit, the
/// target's old content after a commit that keeps it) is removed when it goes.
class PendingFile {
  public:
    /// Writes `bytes` to a new temporary file in the folder of `target`, with the permissions
    /// a newly created file gets. Throws zelk::Error naming the target and the reason.
    PendingFile(std::string target, std::span<const std::uint8_t> bytes, Durability durability);
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// Moves the new file to the target's name. With Overwrite::Refuse the check that nothing
    /// is there and the move are one step (no file that appears in between is replaced). With
    /// Overwrite::Replace and `keepOld`, an existing target is swapped with the new file in one
    /// step and its old content stays under the temporary name until undo() or the end of the
    /// object. Throws zelk::Error naming the target; the target is then as it was.
    void commit(Overwrite overwrite, bool keepOld = false);

    /// Takes back a commit: the target gets back its old content, or goes when it had none.
    /// Returns false when that fails (the reason is then lost: this runs on a failure path).
    bool undo() noexcept;

    const std::string& target() const { return target_; }

  private:
    enum class State { Written, Moved, Swapped, Empty };
    std::string target_;
    std::string temp_;
    State state_ = State::Written;
};

/// Saves one file: written beside `path`, flushed to disk, renamed over `path`. The new file
/// gets the permissions a newly created file would get. On any failure the temporary file is
/// removed, an existing file at `path` is untouched, and zelk::Error is thrown naming the path
/// and the reason.
void saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

struct FileToSave {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

/// Saves several files all or nothing: every file is written under a temporary name first, and
/// only when all are complete are they moved into place one by one. When anything fails, all
/// that this call made goes again (temporary files, files already moved) and replaced files get
/// their old content back, then zelk::Error names the file and the reason.
void saveFilesTogether(const std::vector<FileToSave>& files, Overwrite overwrite,
                       Durability durability);

} // namespace zelk
