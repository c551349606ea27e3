// Where a window keeps its list between saves, so that a crash loses at most the last two
// seconds: one recovery file per running window, in the user's state folder, beside a lock the
// window holds while it lives. A recovery file whose lock has no living holder was left by a
// window that did not close; one whose lock is held belongs to a window still open elsewhere.
//
// Each window's files are recovery-<id>.zsc (a project file written as if it lay in the
// recovery folder, so its sounds' paths are absolute unless they lie there too), recovery-<id>.json
// (when it was kept, how many sounds, the project's own file if one was open) and
// recovery-<id>.lock.
#pragma once

#include "core/project/project_file.hpp"

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk::app {

/// The folder of every window's recovery files: AppLocalDataLocation + "/recovery".
QString recoveryFolder();

/// A recovery file left by a window that did not close, locked by whoever holds this.
struct LeftSession {
    QString projectFile; ///< the recovery file itself, a project file
    QDateTime savedAt;
    int soundCount = 0;
    /// The project that window had open, as the file system's bytes; empty without one.
    std::string projectPath;
    std::shared_ptr<QLockFile> lock;

    /// Removes the recovery file, its description and its lock.
    void remove();
};

/// The newest recovery file in `folder` whose window is gone, now locked for the caller; none
/// when every file there belongs to a living window (or there is none).
std::optional<LeftSession> findLeftSession(const QString& folder);

/// One window's own recovery file. Nothing is on disk until the first write.
class RecoveryFile {
  public:
    explicit RecoveryFile(QString folder = recoveryFolder());
    /// Removes the file: a window that ends in order leaves nothing to recover.
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    /// Writes `project` (and `projectPath`, the project open, if any) in place of what was kept,
    /// each file replaced whole. Throws zelk::Error naming the file and the reason.
    void write(const project::Project& project, const std::string& projectPath);
    /// Removes what was kept and lets go of the lock.
    void remove();

    /// The recovery file's path, whether or not it has been written.
    const QString& path() const { return projectFile_; }

  private:
    QString folder_;
    QString projectFile_;
    QString infoFile_;
    QLockFile lock_;
};

} // namespace zelk::app
