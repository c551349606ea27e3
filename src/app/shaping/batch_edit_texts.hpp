// The Japanese texts of editing several chosen slots at once, in the style of the main window's.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

inline constexpr TextKey kMenuBatchEdit = QT_TRANSLATE_NOOP("texts", "選択した音声を編集…");
inline constexpr TextKey kBatchEditTitle =
    QT_TRANSLATE_NOOP("texts", "選択した音声を編集 - ZelkSampleConv");
/// "%1" is how many sounds are chosen.
inline constexpr TextKey kBatchEditChosen =
    QT_TRANSLATE_NOOP("texts", "選択した%1個の音声に、同じ編集を適用します。");
inline constexpr TextKey kBatchEditKind = QT_TRANSLATE_NOOP("texts", "編集");
inline constexpr TextKey kBatchEditValue = QT_TRANSLATE_NOOP("texts", "値");
inline constexpr TextKey kBatchEditApply = QT_TRANSLATE_NOOP("texts", "適用");
inline constexpr TextKey kBatchEditClose = QT_TRANSLATE_NOOP("texts", "閉じる");
inline constexpr TextKey kBatchEditGain = QT_TRANSLATE_NOOP("texts", "音量");
inline constexpr TextKey kBatchEditNormalize = QT_TRANSLATE_NOOP("texts", "ノーマライズ");
inline constexpr TextKey kBatchEditRemoveDc = QT_TRANSLATE_NOOP("texts", "DC除去");
inline constexpr TextKey kBatchEditFadeIn = QT_TRANSLATE_NOOP("texts", "フェードイン");
inline constexpr TextKey kBatchEditFadeOut = QT_TRANSLATE_NOOP("texts", "フェードアウト");
inline constexpr TextKey kBatchEditTrimSilence = QT_TRANSLATE_NOOP("texts", "無音を詰める");
inline constexpr TextKey kBatchEditReset = QT_TRANSLATE_NOOP("texts", "編集をリセット");
inline constexpr TextKey kBatchEditMatchLoudness = QT_TRANSLATE_NOOP("texts", "音量を揃える");
inline constexpr const char* kBatchEditLufsSuffix = " LUFS";
/// The target of 音量を揃える at the bottom of its range: no figure typed.
inline constexpr TextKey kBatchEditLoudest =
    QT_TRANSLATE_NOOP("texts", "自動（ピーク-1 dBFSまでで最大）");
inline constexpr TextKey kTipBatchEditLoudness = QT_TRANSLATE_NOOP(
    "texts", "揃えるラウドネス（瞬時ラウドネスの最大値）。自動では、どの音声もピークが-1 "
             "dBFSを超えない範囲で最も大きく揃えます。");
/// While the chosen sounds are measured, under the dialog's fields and in the status line.
inline constexpr TextKey kBatchEditMeasuring =
    QT_TRANSLATE_NOOP("texts", "ラウドネスを測定しています…");
/// Under the dialog's fields after 音量を揃える: "%1" the slot numbers.
inline constexpr TextKey kBatchEditHeldByPeak =
    QT_TRANSLATE_NOOP("texts", "ピークが-1 dBFSに達するため、目標まで上げていない音声: %1");
inline constexpr TextKey kBatchEditHeldByGainRange =
    QT_TRANSLATE_NOOP("texts", "音量の範囲（±48 dB）を超えるため、目標に届かない音声: %1");
inline constexpr TextKey kBatchEditTooQuiet =
    QT_TRANSLATE_NOOP("texts", "小さすぎて測定できないため、そのままの音声: %1");
/// The undo step of 音量を揃える.
inline constexpr TextKey kStepMatchLoudness = QT_TRANSLATE_NOOP("texts", "音量揃え");
/// "%1" how many sounds took a gain, "%2" the loudness they were brought to.
inline constexpr TextKey kStatusLoudnessMatched =
    QT_TRANSLATE_NOOP("texts", "%1個の音声の音量を%2 LUFSに揃えました。");
/// Appended: "%1" how many were held below the target.
inline constexpr TextKey kStatusLoudnessHeld =
    QT_TRANSLATE_NOOP("texts", "%1個は目標まで上げていません。");
/// Appended: "%1" how many were too quiet to measure.
inline constexpr TextKey kStatusLoudnessTooQuiet =
    QT_TRANSLATE_NOOP("texts", "小さすぎて測定できない音声%1個は、そのままです。");
/// The undo step of a reset given from the dialog, as the list's own is named.
inline constexpr TextKey kStepBatchReset = QT_TRANSLATE_NOOP("texts", "編集のリセット");
/// "%1" is the edit, "%2" how many sounds took it.
inline constexpr TextKey kStatusBatchApplied =
    QT_TRANSLATE_NOOP("texts", "%1を%2個の音声に適用しました。");
/// Nothing took the edit: every chosen sound already had it, or could not take it.
inline constexpr TextKey kStatusBatchNothing =
    QT_TRANSLATE_NOOP("texts", "%1を変更した音声はありません。");
/// Appended: "%1" how many bank sounds were left, "%2" the edit.
inline constexpr TextKey kStatusBatchBankLeft =
    QT_TRANSLATE_NOOP("texts", "バンクの音声%1個は%2を変更できないため、そのままです。");
/// Appended: "%1" how many missing sounds were skipped.
inline constexpr TextKey kStatusBatchMissingSkipped =
    QT_TRANSLATE_NOOP("texts", "見つからない音声%1個には適用していません。");

} // namespace zelk::app::texts
