// The window's texts that name the sound formats it takes. They are asked of the sound library
// this program runs with, as the open dialog's filter is, so that a format the build cannot
// read is never promised.
#pragma once

#include <QString>

namespace zelk::app {

/// The readable formats by name, joined as a Japanese list: "WAV・FLAC・…・MP3".
QString readableFormatNames();

/// A few names a user knows sound files by, ".wav .mp3など": WAV first, then the most common
/// other this build reads; "など" only when it reads still more.
QString soundNameExamples();

/// The usage box's text: the specified four lines, the second naming the sound files taken.
QString usageText();

/// The empty list's hint, naming the sound files taken.
QString overlayText();

/// The status line after a drop that refused a file: the formats that would have been taken.
QString unsupportedStatusText();

} // namespace zelk::app
