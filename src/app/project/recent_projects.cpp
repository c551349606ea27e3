#include "project/recent_projects.hpp"

#include "user_settings.hpp"

#include <QByteArray>
#include <filesystem>
#include <set>
#include <system_error>

namespace zelk::app {

namespace {

const QString kRecentKey = QStringLiteral("projects/recent");
const QString kPathKey = QStringLiteral("path");

/// What two spellings of one file have in common: links and `..` resolved as far as the file
/// system still has them, so that a file that is gone still compares by its own name.
std::string sameFileKey(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path(path).lexically_normal().string() : resolved.string();
}

std::string absoluteOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

void store(const std::vector<std::string>& paths) {
    QSettings kept = userSettings();
    kept.remove(kRecentKey);
    kept.beginWriteArray(kRecentKey, static_cast<int>(paths.size()));
    for (std::size_t k = 0; k < paths.size(); ++k) {
        kept.setArrayIndex(static_cast<int>(k));
        // Bytes, not text: a name that is not UTF-8 would not survive a text's round trip.
        kept.setValue(kPathKey, QByteArray::fromStdString(paths[k]));
    }
    kept.endArray();
}

} // namespace

std::vector<std::string> recentProjects() {
    QSettings kept = userSettings();
    const int count = kept.beginReadArray(kRecentKey);
    std::vector<std::string> paths;
    for (int k = 0; k < count && paths.size() < kRecentProjectsKept; ++k) {
        kept.setArrayIndex(k);
        const std::string path = kept.value(kPathKey).toByteArray().toStdString();
        if (!path.empty()) {
            paths.push_back(path);
        }
    }
    kept.endArray();
    return paths;
}

void rememberRecentProject(const std::string& path) {
    std::vector<std::string> paths{absoluteOf(path)};
    std::set<std::string> files{sameFileKey(path)};
    for (const std::string& earlier : recentProjects()) {
        if (paths.size() < kRecentProjectsKept && files.insert(sameFileKey(earlier)).second) {
            paths.push_back(earlier);
        }
    }
    store(paths);
}

void forgetRecentProjects() {
    userSettings().remove(kRecentKey);
}

} // namespace zelk::app
