/*
 * Keeps one window's list on disk and finds the lists that other windows left behind. A project
 * file, a JSON description and a lock share one stem, and the lock alone tells whether the owner
 * still lives. RecoveryFile takes its lock before the first write and holds it until remove, while
 * findLeftSession tries each lock and skips those it cannot get. Both sides delete files before
 * unlocking, so nobody can pick up a half-removed session.
 */
#include "project/recovery_store.hpp"

#include "core/file/atomic_file.hpp"
#include "error.hpp"
#include "path_text.hpp"
#include "project/project_saving.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>
#include <cstdint>
#include <span>
#include <utility>

namespace zelk::app {

namespace {

const QString kPrefix = QStringLiteral("recovery-");

// Drops the three letters "zsc" but keeps the dot, so "recovery-x.zsc" with "lock" gives
// "recovery-x.lock". The path passed in must end in a three-letter extension.
QString sibling(const QString& projectFile, const char* suffix) {
    return projectFile.chopped(3) + QString::fromLatin1(suffix);
}

/// A lock that only its holder's end makes stale: a window may stay open for days.
void neverStaleByAge(QLockFile& lock) {
    lock.setStaleLockTime(0);
}

QByteArray infoOf(const project::Project& project, const std::string& projectPath) {
    QJsonObject info;
    // UTC with milliseconds, so that times kept by different windows compare correctly whatever
    // the local time zone.
    info.insert(QStringLiteral("savedAt"),
                QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    info.insert(QStringLiteral("sounds"), static_cast<int>(project.filledSlots.size()));
    // Base64, so that a path that is not UTF-8 comes back byte for byte.
    info.insert(QStringLiteral("project"),
                QString::fromLatin1(QByteArray::fromStdString(projectPath).toBase64()));
    return QJsonDocument(info).toJson();
}

/// What the description says of `session`; a description lost to the crash is made up from
/// the recovery file itself.
void describe(LeftSession& session) {
    QFile file(sibling(session.projectFile, "json"));
    // A file that cannot be opened or parsed gives an empty object, and each value below then
    // takes its own fallback.
    const QJsonObject info = file.open(QIODevice::ReadOnly)
                                 ? QJsonDocument::fromJson(file.readAll()).object()
                                 : QJsonObject();
    session.savedAt =
        QDateTime::fromString(info.value(QStringLiteral("savedAt")).toString(), Qt::ISODateWithMs);
    if (!session.savedAt.isValid()) {
        session.savedAt = QFileInfo(session.projectFile).lastModified();
    }
    session.projectPath =
        QByteArray::fromBase64(info.value(QStringLiteral("project")).toString().toLatin1())
            .toStdString();
    // Tests for the key, not the value: a stored count of 0 is accepted, and the project file is
    // read only when the count is absent.
    if (info.contains(QStringLiteral("sounds"))) {
        session.soundCount = info.value(QStringLiteral("sounds")).toInt();
        return;
    }
    try {
        session.soundCount =
            static_cast<int>(project::readProject(pathOf(session.projectFile)).filledSlots.size());
    } catch (const std::exception&) {
        session.soundCount = 0; // restoring it will say what is wrong with it
    }
}

} // namespace

QString recoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

void LeftSession::remove() {
    QFile::remove(projectFile);
    QFile::remove(sibling(projectFile, "json"));
    if (lock) {
        lock->unlock();
    }
}

std::optional<LeftSession> findLeftSession(const QString& folder) {
    std::optional<LeftSession> newest;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({kPrefix + QStringLiteral("*.zsc")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        LeftSession session;
        session.projectFile = dir.filePath(name);
        session.lock = std::make_shared<QLockFile>(sibling(session.projectFile, "lock"));
        neverStaleByAge(*session.lock);
        // Taken only when no living window holds it: its own window is gone.
        if (!session.lock->tryLock(0)) {
            continue;
        }
        describe(session);
        // Replacing `newest` drops its lock pointer, which unlocks that older file; a session that
        // loses is unlocked when it goes out of scope. With equal times the first one found stays.
        if (!newest || session.savedAt > newest->savedAt) {
            newest = std::move(session); // an older one waits for a later start
        }
    }
    return newest;
}

// Each path is built from the members before it, so the declaration order in the class (folder,
// project file, description, lock) must stay as it is. The UUID keeps windows sharing the folder
// apart.
RecoveryFile::RecoveryFile(QString folder)
    : folder_(std::move(folder)),
      projectFile_(folder_ + QLatin1Char('/') + kPrefix +
                   QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".zsc")),
      infoFile_(sibling(projectFile_, "json")), lock_(sibling(projectFile_, "lock")) {
    neverStaleByAge(lock_);
}

RecoveryFile::~RecoveryFile() {
    remove();
}

void RecoveryFile::write(const project::Project& project, const std::string& projectPath) {
    // The lock outlasts the write, so this block runs for the first write and again after a
    // remove. Locking comes before the project file exists, or another window could take the new
    // file for an abandoned one.
    if (!lock_.isLocked()) {
        QDir().mkpath(folder_);
        if (!lock_.tryLock(0)) {
            throw Error(ErrorKind::CannotWrite,
                        pathOf(projectFile_) + ": cannot be saved: its lock cannot be taken");
        }
    }
    // The list goes first. If the process ends before the description follows, describe fills in
    // what is absent, or the previous description is still there.
    project::saveProject(pathOf(projectFile_), project);
    const QByteArray info = infoOf(project, projectPath);
    saveFileAtomically(pathOf(infoFile_),
                       std::span(reinterpret_cast<const std::uint8_t*>(info.constData()),
                                 static_cast<std::size_t>(info.size())));
}

void RecoveryFile::remove() {
    // Without the lock there is nothing of this window's to delete, which makes a second call, or
    // the destructor after closed(), harmless.
    if (!lock_.isLocked()) {
        return;
    }
    QFile::remove(projectFile_);
    QFile::remove(infoFile_);
    lock_.unlock();
}

} // namespace zelk::app
