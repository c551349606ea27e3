// The Japanese texts of editing several chosen slots at once, in the style of the main window's.
#pragma once

namespace zelk::app::texts {

inline constexpr const char* kMenuBatchEdit = "選択した音声を編集…";
inline constexpr const char* kBatchEditTitle = "選択した音声を編集 - ZelkSampleConv";
/// "%1" is how many sounds are chosen.
inline constexpr const char* kBatchEditChosen = "選択した%1個の音声に、同じ編集を適用します。";
inline constexpr const char* kBatchEditKind = "編集";
inline constexpr const char* kBatchEditValue = "値";
inline constexpr const char* kBatchEditApply = "適用";
inline constexpr const char* kBatchEditClose = "閉じる";
inline constexpr const char* kBatchEditGain = "音量";
inline constexpr const char* kBatchEditNormalize = "ノーマライズ";
inline constexpr const char* kBatchEditRemoveDc = "DC除去";
inline constexpr const char* kBatchEditFadeIn = "フェードイン";
inline constexpr const char* kBatchEditFadeOut = "フェードアウト";
inline constexpr const char* kBatchEditTrimSilence = "無音を詰める";
inline constexpr const char* kBatchEditReset = "編集をリセット";
/// The undo step of a reset given from the dialog, as the list's own is named.
inline constexpr const char* kStepBatchReset = "編集のリセット";
/// "%1" is the edit, "%2" how many sounds took it.
inline constexpr const char* kStatusBatchApplied = "%1を%2個の音声に適用しました。";
/// Nothing took the edit: every chosen sound already had it, or could not take it.
inline constexpr const char* kStatusBatchNothing = "%1を変更した音声はありません。";
/// Appended: "%1" how many bank sounds were left, "%2" the edit.
inline constexpr const char* kStatusBatchBankLeft =
    "バンクの音声%1個は%2を変更できないため、そのままです。";
/// Appended: "%1" how many missing sounds were skipped.
inline constexpr const char* kStatusBatchMissingSkipped =
    "見つからない音声%1個には適用していません。";

} // namespace zelk::app::texts
