// The Japanese texts of pointing a missing sound at another file, in the main window's style.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

inline constexpr TextKey kMenuRelink = QT_TRANSLATE_NOOP("texts", "ファイルを探す…");
inline constexpr TextKey kRelinkTitle = QT_TRANSLATE_NOOP("texts", "ファイルを探す");
inline constexpr TextKey kStepRelink = QT_TRANSLATE_NOOP("texts", "ファイルの付け替え");
/// "%1" is how many slots took a file.
inline constexpr TextKey kStatusRelinked =
    QT_TRANSLATE_NOOP("texts", "%1個の音声のファイルを探しました。");
inline constexpr TextKey kStatusRelinking = QT_TRANSLATE_NOOP("texts", "ファイルを確認中…");
/// "%1" is the reason, one sentence.
inline constexpr TextKey kStatusRelinkRefused =
    QT_TRANSLATE_NOOP("texts", "選んだファイルでは置き換えられません。%1");
inline constexpr TextKey kRelinkShorterThanTrim =
    QT_TRANSLATE_NOOP("texts", "ファイルがトリミングの範囲より短いため、編集を保てません。");

} // namespace zelk::app::texts
