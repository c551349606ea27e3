// The window's texts for a session left by a window that did not close: the question at start
// and the status line once the list is back.
#pragma once

namespace zelk::app::texts {

inline constexpr const char* kRecoveryTitle = "ZelkSampleConv";
inline constexpr const char* kRecoveryQuestion = "前回のセッションを復元しますか？";
/// "%1" is when the list was last kept, "%2" how many sounds it holds.
inline constexpr const char* kRecoveryDetails = "保存日時: %1\n音声: %2個";
/// Follows the details when the list belonged to a project; "%1" is its file.
inline constexpr const char* kRecoveryProject = "\nプロジェクト: %1";
inline constexpr const char* kRecoveryTimeFormat = "yyyy/MM/dd HH:mm:ss";
inline constexpr const char* kRecoveryRestore = "復元";
inline constexpr const char* kRecoveryDiscard = "破棄";
inline constexpr const char* kStatusSessionRestored = "前回のセッションを復元しました。";

} // namespace zelk::app::texts
