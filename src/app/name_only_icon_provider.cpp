/*
 * Both overrides sort a path by its kind first, and only regular files reach the lookup by name;
 * everything else gets a generic answer from Qt.
 */
#include "name_only_icon_provider.hpp"

#include <QMimeDatabase>

namespace zelk::app {

namespace {

QMimeType typeByName(const QFileInfo& info) {
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    // A root is a directory too, so it has to be tested first or it would get the folder icon.
    if (info.isRoot()) {
        return icon(Drive);
    }
    if (info.isDir()) {
        return icon(Folder);
    }
    if (info.isFile()) {
        return QIcon::fromTheme(typeByName(info).iconName(), icon(File));
    }
    return icon(File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (!info.isFile()) {
        return QFileIconProvider::type(info);
    }
    const QMimeType mime = typeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

} // namespace zelk::app
