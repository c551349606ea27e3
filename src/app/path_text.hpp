// File paths and the texts the window shows of them. A path is the bytes the file system
// knows the file by; Qt holds text. Every crossing between the two goes through here, so that
// a file whose name is not valid UTF-8 is still found again by the bytes it came with.
#pragma once

#include <QString>
#include <string>

class QUrl;

namespace zelk::app {

/// The bytes of the path a text names, as the file system wants them (QFile::encodeName).
std::string pathOf(const QString& text);

/// The text to show for a path's bytes (QFile::decodeName).
QString textOf(const std::string& path);

/// The bytes of a local file URL's path, taken from its percent-encoded form, so that no
/// byte is lost to a text conversion on the way. Empty for a URL that is not a local file.
std::string pathOf(const QUrl& url);

} // namespace zelk::app
