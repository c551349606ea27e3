#pragma once

// The recording window's texts.

namespace zelk::app::texts {

inline constexpr const char* kMenuRecord = "録音…";
inline constexpr const char* kRecordTitle = "録音";
inline constexpr const char* kRecordDevice = "入力デバイス:";
inline constexpr const char* kRecordNoDevice = "録音デバイスがありません";
inline constexpr const char* kRecordStart = "録音開始";
inline constexpr const char* kRecordStop = "停止";
inline constexpr const char* kRecordThreshold = "しきい値で開始 (dBFS):";
inline constexpr const char* kRecordSilenceStop = "無音で停止 (秒):";
inline constexpr const char* kRecordWaiting = "しきい値を待っています…";
inline constexpr const char* kRecordTime = "録音 %1 秒 / 残り %2 秒";
inline constexpr const char* kRecordClip = "クリップ";
inline constexpr const char* kRecordKeepQuestion = "録音中です。録音を残しますか?";

} // namespace zelk::app::texts
