// A slot's edits in the window's words: the list's tooltip, and anywhere else a slot's shaping
// is told in Japanese. The command line has its own English words (shaping::editsInWords).
#pragma once

#include "core/shaping/sound_edits.hpp"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace zelk::app {

/// The edits that are set, one short phrase each, in the order of the preview window's fields:
/// "トリミング 0.120–2.500秒", "フェードイン 10ms", "フェードアウト 250ms", "音量 +3.0dB" or
/// "ノーマライズ -1.0dBFS", "DC除去". A trim up to the sound's end shows that end, so
/// `uneditedFrames` is the sound's length before its edits. Empty for no edit.
QStringList editPhrases(const shaping::SoundEdits& edits, std::int64_t uneditedFrames);

/// "編集: " and the phrases joined by "、"; empty for no edit.
QString editsSummary(const shaping::SoundEdits& edits, std::int64_t uneditedFrames);

} // namespace zelk::app
