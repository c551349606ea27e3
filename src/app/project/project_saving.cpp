#include "project/project_saving.hpp"

#include "error.hpp"
#include "path_text.hpp"

#include <QSaveFile>

namespace zelk::app {

namespace {

[[noreturn]] void refuse(const std::string& path, const QSaveFile& file) {
    const ErrorKind kind = file.error() == QFileDevice::PermissionsError ? ErrorKind::NoPermission
                                                                         : ErrorKind::CannotWrite;
    throw Error(kind, path + ": cannot be saved: " + file.errorString().toStdString());
}

} // namespace

project::Project projectOf(const SlotTable& table, const project::Options& options) {
    project::Project made;
    made.options = options;
    for (const SoundSource& source : table.sources()) {
        made.filledSlots.push_back({source.file, source.bankSound, source.edits});
    }
    return made;
}

void writeProjectFile(const std::string& path, const project::Project& project) {
    const std::string text = project::projectText(project, path);
    QSaveFile file(textOf(path));
    if (!file.open(QIODevice::WriteOnly)) {
        refuse(path, file);
    }
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size) {
        refuse(path, file);
    }
    if (!file.commit()) {
        refuse(path, file);
    }
}

} // namespace zelk::app
