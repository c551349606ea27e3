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
    return project::projectOf(table.sources(), options);
}

void saveWholeFile(const std::string& path, std::string_view bytes) {
    QSaveFile file(textOf(path));
    if (!file.open(QIODevice::WriteOnly)) {
        refuse(path, file);
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        refuse(path, file);
    }
    if (!file.commit()) {
        refuse(path, file);
    }
}

void writeProjectFile(const std::string& path, const project::Project& project) {
    saveWholeFile(path, project::projectText(project, path));
}

} // namespace zelk::app
