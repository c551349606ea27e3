#include "path_text.hpp"

#include <QByteArray>
#include <QFile>
#include <QUrl>

namespace zelk::app {

std::string pathOf(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString textOf(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string pathOf(const QUrl& url) {
    if (!url.isLocalFile()) {
        return {};
    }
    // The encoded form keeps every byte of a name that is not UTF-8 as %XX; decoding the
    // percent signs gives back exactly the bytes the desktop sent.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

} // namespace zelk::app
