/*
 * Turns the edits of one slot into short translated phrases and joins them under a heading.
 * editPhrases tests each edit in a fixed order and adds a phrase only where one is set;
 * editsSummary builds on its list, so the two agree on what counts as edited. Nothing is kept
 * between calls: the words are looked up each time.
 */
#include "shaping/edit_texts.hpp"

#include "limits.hpp"
#include "translated_text.hpp"
#include "window_texts.hpp"

#include <algorithm>

namespace zelk::app {

namespace {

// QString::number never follows the locale: a decimal comma would read as a list here.

QString seconds(std::int64_t frames) {
    // The cast comes before the division, so parts of a second survive: SAMPLE_RATE / 8 frames
    // read as 0.125.
    return QString::number(static_cast<double>(frames) / SAMPLE_RATE, 'f', 3);
}

/// One decimal, as the preview window's level fields show them; a '+' before a raise.
QString decibels(double value, bool isSigned) {
    const QString text = QString::number(value, 'f', 1);
    return isSigned && value > 0 ? QLatin1Char('+') + text : text;
}

QString phrase(const char* name, const QString& value) {
    return texts::translated(name) + QLatin1Char(' ') + value;
}

} // namespace

QStringList editPhrases(const shaping::SoundEdits& edits, std::int64_t uneditedFrames) {
    QStringList phrases;
    if (edits.isTrimmed()) {
        // trimEnd may lie past the sound: with 80000 frames and a trimEnd of 100000, the time
        // shown is that of frame 80000.
        const std::int64_t end = std::min(edits.trimEnd, uneditedFrames);
        phrases.push_back(
            phrase(texts::kStepTrim, seconds(edits.trimStart) + QChar(0x2013) + seconds(end) +
                                         texts::translated(QT_TRANSLATE_NOOP("texts", "秒"))));
    }
    if (edits.fadeInMs != 0.0) {
        // QString::number without a format drops trailing zeros: 10.0 reads as 10ms, 2.5 as 2.5ms.
        phrases.push_back(
            phrase(texts::kStepFadeIn, QString::number(edits.fadeInMs) + QStringLiteral("ms")));
    }
    if (edits.fadeOutMs != 0.0) {
        phrases.push_back(
            phrase(texts::kStepFadeOut, QString::number(edits.fadeOutMs) + QStringLiteral("ms")));
    }
    // levelDb is a change under Gain, so it is signed (+3.0dB), but a level to reach under
    // Normalize, so it is not.
    switch (edits.level) {
    case shaping::Level::Unchanged:
        break;
    case shaping::Level::Gain:
        phrases.push_back(
            phrase(texts::kStepGain, decibels(edits.levelDb, true) + QStringLiteral("dB")));
        break;
    case shaping::Level::Normalize:
        phrases.push_back(
            phrase(texts::kStepNormalize, decibels(edits.levelDb, false) + QStringLiteral("dBFS")));
        break;
    }
    if (edits.isRemoveDc) {
        phrases.push_back(texts::translated(texts::kStepRemoveDc));
    }
    return phrases;
}

QString editsSummary(const shaping::SoundEdits& edits, std::int64_t uneditedFrames) {
    const QStringList phrases = editPhrases(edits, uneditedFrames);
    if (phrases.isEmpty()) {
        // Without this the heading would stand alone over no phrases.
        return {};
    }
    return texts::translated(texts::kTipEditsHeading) +
           phrases.join(texts::translated(texts::kTipEditsSeparator));
}

} // namespace zelk::app
