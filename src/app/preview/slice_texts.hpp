// The Japanese texts of slicing one slot into many, in the style of the preview window's.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

inline constexpr TextKey kSliceOpen = QT_TRANSLATE_NOOP("texts", "分割…");
inline constexpr TextKey kTipSliceOpen =
    QT_TRANSLATE_NOOP("texts", "音声をヒット位置・等分・拍で分割し、複数のスロットに登録します。");
inline constexpr TextKey kSliceTitle = QT_TRANSLATE_NOOP("texts", "分割 - ZelkSampleConv");
inline constexpr TextKey kSliceMethod = QT_TRANSLATE_NOOP("texts", "分割の方法");
inline constexpr TextKey kSliceAtHits = QT_TRANSLATE_NOOP("texts", "ヒット位置で分割");
inline constexpr TextKey kSliceEqual = QT_TRANSLATE_NOOP("texts", "等分");
inline constexpr TextKey kSliceBeats = QT_TRANSLATE_NOOP("texts", "拍で分割");
/// How much a hit must rise above what came before it; fewer dB find softer hits.
inline constexpr TextKey kSliceRise = QT_TRANSLATE_NOOP("texts", "感度 (立ち上がり)");
inline constexpr TextKey kTipSliceRise = QT_TRANSLATE_NOOP(
    "texts",
    "音量がこの値以上急に上がった所をヒットとみなします。小さくすると弱い音も分割します。");
inline constexpr TextKey kSliceCount = QT_TRANSLATE_NOOP("texts", "分割数");
inline constexpr TextKey kSliceTempo = QT_TRANSLATE_NOOP("texts", "テンポ");
inline constexpr TextKey kSliceBpmSuffix = QT_TRANSLATE_NOOP("texts", " BPM");
inline constexpr TextKey kSliceNote = QT_TRANSLATE_NOOP("texts", "音符");
/// "%1" is 4, 8, 16 or 32.
inline constexpr TextKey kSliceNoteValue = QT_TRANSLATE_NOOP("texts", "%1分音符");
inline constexpr TextKey kSliceDeclick =
    QT_TRANSLATE_NOOP("texts", "スライスごとに短いフェード (クリック防止)");
/// "%1" slices, "%2" the slots left free once they are registered.
inline constexpr TextKey kSliceCounts =
    QT_TRANSLATE_NOOP("texts", "スライス: %1個    登録後の空きスロット: %2");
inline constexpr TextKey kSlicePlay =
    QT_TRANSLATE_NOOP("texts", "▶ スライスを再生 (Space、N: 次、Shift+N: 前)");
inline constexpr TextKey kSliceRegister = QT_TRANSLATE_NOOP("texts", "分割して登録");
/// The undo step, and the status line once done ("%1" is how many slots the slot became).
inline constexpr TextKey kStepSlice = QT_TRANSLATE_NOOP("texts", "分割");
inline constexpr TextKey kStatusSliced =
    QT_TRANSLATE_NOOP("texts", "音声を%1個のスロットに分割しました。");
// Why a slicing was refused, under the dialog's fields.
inline constexpr TextKey kSliceTooMany = QT_TRANSLATE_NOOP(
    "texts",
    "スロットが32個を超えるため分割できません。分割数を減らすか、ほかの音声を削除して下さい。");
inline constexpr TextKey kSliceOnlyOne =
    QT_TRANSLATE_NOOP("texts", "スライスが1個のため分割できません。");
inline constexpr TextKey kSliceNoSound =
    QT_TRANSLATE_NOOP("texts", "音声を読み込めないため分割できません。");
inline constexpr TextKey kSliceBusy = QT_TRANSLATE_NOOP(
    "texts", "処理中のため分割できません。しばらくしてからもう一度お試し下さい。");

} // namespace zelk::app::texts
