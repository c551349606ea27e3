/*
 * Builds the window's texts that name sound formats from whatever readableSoundFormats() returns
 * at the time of the call. The usage box and the overlay put the short list of extensions into a
 * translated template, while the status line after a refusal puts in the full list of names.
 */
#include "format_texts.hpp"

#include "audio/sound_formats.hpp"
#include "translated_text.hpp"
#include "window_texts.hpp"

#include <QStringList>
#include <algorithm>
#include <array>
#include <string_view>

namespace zelk::app {

namespace {

// The formats people hold sounds in most, in the order a short list names them; two, so that the
// usage box keeps the width the window gives it.
constexpr std::array<std::string_view, 2> kBestKnown = {"WAV", "MP3"};

} // namespace

QString readableFormatNames() {
    QStringList names;
    for (const SoundFormat* format : readableSoundFormats()) {
        // The length is passed along because a string_view need not end in a null byte.
        names << QString::fromUtf8(format->name.data(), qsizetype(format->name.size()));
    }
    return names.join(texts::translated(QT_TRANSLATE_NOOP("texts", "・")));
}

QString soundNameExamples() {
    const std::vector<const SoundFormat*> readable = readableSoundFormats();
    QStringList shown;
    for (const SoundFormat* format : readable) {
        if (std::find(kBestKnown.begin(), kBestKnown.end(), format->name) != kBestKnown.end()) {
            // Only the first extension is shown, and front() requires that the format lists at
            // least one.
            const std::string_view extension = format->extensions.front();
            shown << QStringLiteral(".") +
                         QString::fromUtf8(extension.data(), qsizetype(extension.size()));
        }
    }
    QString text = shown.join(QLatin1Char(' '));
    // With WAV, FLAC and MP3 readable, two of three are shown and the suffix is added; with only
    // WAV and MP3 it is not.
    if (readable.size() > std::size_t(shown.size())) {
        text += texts::translated(QT_TRANSLATE_NOOP("texts", "など"));
    }
    return text;
}

QString usageText() {
    return texts::translated(texts::kUsage).arg(soundNameExamples());
}

QString overlayText() {
    return texts::translated(texts::kOverlay).arg(soundNameExamples());
}

QString unsupportedStatusText() {
    return texts::translated(texts::kStatusUnsupported).arg(readableFormatNames());
}

} // namespace zelk::app
