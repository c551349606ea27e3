// The window's texts for a session left by a window that did not close: the question at start
// and the status line once the list is back.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

inline constexpr const char* kRecoveryTitle = "ZelkSampleConv";
inline constexpr TextKey kRecoveryQuestion =
    QT_TRANSLATE_NOOP("texts", "前回のセッションを復元しますか？");
/// "%1" is when the list was last kept, "%2" how many sounds it holds.
inline constexpr TextKey kRecoveryDetails = QT_TRANSLATE_NOOP("texts", "保存日時: %1\n音声: %2個");
/// Follows the details when the list belonged to a project; "%1" is its file.
inline constexpr TextKey kRecoveryProject = QT_TRANSLATE_NOOP("texts", "\nプロジェクト: %1");
inline constexpr const char* kRecoveryTimeFormat = "yyyy/MM/dd HH:mm:ss";
inline constexpr TextKey kRecoveryRestore = QT_TRANSLATE_NOOP("texts", "復元");
inline constexpr TextKey kRecoveryDiscard = QT_TRANSLATE_NOOP("texts", "破棄");
inline constexpr TextKey kStatusSessionRestored =
    QT_TRANSLATE_NOOP("texts", "前回のセッションを復元しました。");

} // namespace zelk::app::texts
