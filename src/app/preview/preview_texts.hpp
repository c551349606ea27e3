// The Japanese texts of the preview window and of playback, in the style of the main window's.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

inline constexpr TextKey kPreviewTitle = QT_TRANSLATE_NOOP("texts", "試聴 - ZelkSampleConv");
/// "%1" is the slot number ("03"), "%2" the file.
inline constexpr TextKey kPreviewSlot = QT_TRANSLATE_NOOP("texts", "スロット%1: %2");
inline constexpr TextKey kPreviewNoSlot =
    QT_TRANSLATE_NOOP("texts", "リストから音声を選択して下さい。");
inline constexpr TextKey kPreviewEmptySlot =
    QT_TRANSLATE_NOOP("texts", "スロット%1: 音声が登録されていません。");
inline constexpr TextKey kPreviewUnreadable =
    QT_TRANSLATE_NOOP("texts", "スロット%1: ファイルを読み込めません。");
inline constexpr TextKey kPreviewConverted =
    QT_TRANSLATE_NOOP("texts", "変換後の音声 (24kHz・モノラル・圧縮前)");
inline constexpr TextKey kPreviewHeld =
    QT_TRANSLATE_NOOP("texts", "本体に登録される音声 (7bitのµ-Law圧縮後)");
inline constexpr TextKey kPreviewPlayHeld = QT_TRANSLATE_NOOP("texts", "▶ A: 登録される音 (Space)");
inline constexpr TextKey kPreviewPlayConverted =
    QT_TRANSLATE_NOOP("texts", "▶ B: 圧縮前の音 (Shift+Space)");
inline constexpr TextKey kPreviewStop = QT_TRANSLATE_NOOP("texts", "■ 停止 (Esc)");
/// "%1" peak in dBFS, "%2" clipped samples, "%3" signal-to-noise ratio with its unit.
inline constexpr TextKey kPreviewFigures = QT_TRANSLATE_NOOP(
    "texts", "ピークレベル: %1 dBFS    クリップ: %2サンプル    圧縮によるS/N比: %3");
/// After the figures and in the list's tooltip: "%1" the highest momentary loudness of the sound
/// before the export's gain.
inline constexpr TextKey kPreviewLoudness = QT_TRANSLATE_NOOP("texts", "ラウドネス %1 LUFS");
/// The same for a sound below −70 LUFS, which no figure describes.
inline constexpr TextKey kPreviewLoudnessTooQuiet =
    QT_TRANSLATE_NOOP("texts", "ラウドネス 小さすぎて測定できません");
/// The signal-to-noise ratio of a sound whose codes travel as they are: nothing is added.
inline constexpr TextKey kPreviewSameCodes = QT_TRANSLATE_NOOP("texts", "圧縮済み: 同一");
inline constexpr TextKey kPreviewGainOn = QT_TRANSLATE_NOOP("texts", "音量を5dB下げた音声です。");
inline constexpr TextKey kPreviewGainOff =
    QT_TRANSLATE_NOOP("texts", "音量を下げていない音声です。");
inline constexpr TextKey kPreviewUnchanged = QT_TRANSLATE_NOOP(
    "texts",
    "MIDIファイルから読み込んだ音声です。音量の変更や再圧縮をせず、そのまま登録されます。");

// The slot's edits: fields under the figures, each named as its label says.
inline constexpr TextKey kEditStart = QT_TRANSLATE_NOOP("texts", "開始");
inline constexpr TextKey kEditEnd = QT_TRANSLATE_NOOP("texts", "終了");
inline constexpr TextKey kEditFadeIn = QT_TRANSLATE_NOOP("texts", "フェードイン");
inline constexpr TextKey kEditFadeOut = QT_TRANSLATE_NOOP("texts", "フェードアウト");
inline constexpr TextKey kEditGain = QT_TRANSLATE_NOOP("texts", "音量");
inline constexpr TextKey kEditNormalize = QT_TRANSLATE_NOOP("texts", "ノーマライズ");
inline constexpr TextKey kEditNormalizeTarget = QT_TRANSLATE_NOOP("texts", "ノーマライズの目標");
inline constexpr TextKey kEditRemoveDc = QT_TRANSLATE_NOOP("texts", "DC除去");
inline constexpr TextKey kEditTrimSilence = QT_TRANSLATE_NOOP("texts", "無音を詰める");
inline constexpr TextKey kEditSilenceThreshold = QT_TRANSLATE_NOOP("texts", "無音のしきい値");
inline constexpr TextKey kEditSnapZero = QT_TRANSLATE_NOOP("texts", "ゼロクロスに合わせる");
inline constexpr TextKey kEditSecondsSuffix = QT_TRANSLATE_NOOP("texts", " 秒");
inline constexpr const char* kEditMsSuffix = " ms";
inline constexpr const char* kEditDbSuffix = " dB";
inline constexpr const char* kEditDbfsSuffix = " dBFS";
inline constexpr TextKey kTipEditStart = QT_TRANSLATE_NOOP(
    "texts", "登録する範囲の始まりを秒で指定します。\n元のファイルは変更されません。");
inline constexpr TextKey kTipEditEnd = QT_TRANSLATE_NOOP(
    "texts", "登録する範囲の終わりを秒で指定します。\n短くした分、合計50秒の残りが増えます。");
inline constexpr TextKey kTipEditFadeIn =
    QT_TRANSLATE_NOOP("texts", "音の始まりを指定した長さ(ミリ秒)"
                               "で徐々に大きくします。\n始まりのプチッというノイズを防ぎます。");
inline constexpr TextKey kTipEditFadeOut =
    QT_TRANSLATE_NOOP("texts", "音の終わりを指定した長さ(ミリ秒)"
                               "で徐々に小さくします。\n終わりのプチッというノイズを防ぎます。");
inline constexpr TextKey kTipEditGain = QT_TRANSLATE_NOOP(
    "texts", "音量を変更します(dB)。0で変更しません。\n上げすぎると音割れ(クリップ)します。");
inline constexpr TextKey kTipEditNormalize = QT_TRANSLATE_NOOP(
    "texts",
    "最大音量が指定したレベル(dBFS)になるよう音量を揃えます。\n"
    "音声圧縮方式(7bitのµ-Law)の性質により、小さな音はS/N比が下がるため、音量を揃えることを"
    "推奨しています。");
inline constexpr TextKey kTipEditNormalizeTarget =
    QT_TRANSLATE_NOOP("texts", "ノーマライズ後の最大音量(dBFS)です。");
inline constexpr TextKey kTipEditRemoveDc = QT_TRANSLATE_NOOP(
    "texts",
    "音声の直流成分(波形の中心のずれ)を取り除きます。\nずれがあると圧縮後の音質が下がります。");
inline constexpr TextKey kTipEditTrimSilence =
    QT_TRANSLATE_NOOP("texts", "前後の無音を取り除き、開始と終了を音の前後10ミリ秒に合わせます。\n"
                               "しきい値(dBFS)より小さな音は無音とみなします。");
inline constexpr TextKey kTipEditSilenceThreshold =
    QT_TRANSLATE_NOOP("texts", "この大きさ(dBFS)より小さな音を無音とみなします。");
/// Beside the fields, when the list refused an edit while it was busy (files being read, a
/// silence being found, a project being opened or saved).
inline constexpr TextKey kPreviewEditWaits = QT_TRANSLATE_NOOP(
    "texts", "処理中のため変更できませんでした。処理が終わってからやり直して下さい。");
/// Nothing in the sound reaches the threshold: it is left whole.
inline constexpr TextKey kStatusNoSoundAboveThreshold =
    QT_TRANSLATE_NOOP("texts", "しきい値を超える音がないため、音声全体を残しました。");
/// In place of the other tooltips, on the fields a bank's sound cannot take.
inline constexpr TextKey kTipEditBankSound = QT_TRANSLATE_NOOP(
    "texts",
    "MIDIファイルから読み込んだ音声は再圧縮しないため、\nトリミング(開始・終了)のみ変更できます。");

// The trim view above the waveforms, and the line of lengths under it.
inline constexpr TextKey kTrimViewName = QT_TRANSLATE_NOOP("texts", "トリミング");
inline constexpr TextKey kTipEditSnapZero = QT_TRANSLATE_NOOP(
    "texts",
    "開始・終了を、前後10ミリ秒以内でいちばん近いゼロクロス(波形が0を横切る位置)に合わせ、\n"
    "切れ目のプツッという音を防ぎます。つまみをShiftキーを押しながらドラッグするか、\n"
    "Shift+←→キーで動かすと、合わせずにその位置で切ります。");
inline constexpr TextKey kTipTrimView = QT_TRANSLATE_NOOP(
    "texts",
    "元の音声全体です。つまみをドラッグして、登録する範囲(開始・終了)を変更します。\n"
    "←→キーでつまみを10ミリ秒、Shift+"
    "←→キーで1サンプル動かします。Tabキーで開始と終了を切り替えます。"
    "\n[ キーと ] キーで、再生中は再生位置に、それ以外はマウスの位置に開始・終了を合わせます。\n"
    "Ctrl+ホイールかCtrl+プラス/マイナスキーで拡大・縮小、Ctrl+0キーで全体を表示します。");
/// "%1" the slot's length now, "%2" what its edits took off, "%3" what is left of the 50 s
/// for the whole list; all in seconds.
inline constexpr TextKey kPreviewLength =
    QT_TRANSLATE_NOOP("texts", "長さ: %1秒 (編集で%2秒短縮)    残り: %3秒 / 50秒");
/// The same for a slot whose edits take nothing off: "%1" its length, "%2" what is left.
inline constexpr TextKey kPreviewLengthUnshortened =
    QT_TRANSLATE_NOOP("texts", "長さ: %1秒    残り: %2秒 / 50秒");
inline constexpr TextKey kTipPreviewLength = QT_TRANSLATE_NOOP(
    "texts", "このスロットの編集後の長さと、編集で短くなった長さです。\n"
             "残りは、全スロットの編集後の長さの合計が50秒に達するまでの長さです。");

/// Tooltip of a clipping slot's seconds cell; "%1" is the count.
inline constexpr TextKey kTipClipped = QT_TRANSLATE_NOOP(
    "texts", "音割れ(クリップ)しているサンプルが%1個あります。\n音量を下げても歪みは残ります。");

inline constexpr TextKey kStatusCannotPlay = QT_TRANSLATE_NOOP(
    "texts", "音声を再生できません。音声の出力先(サウンドサーバー)を確認して下さい。");
inline constexpr TextKey kStatusCannotRead = QT_TRANSLATE_NOOP(
    "texts", "ファイルを読み込めないため再生できません。ファイルを確認して下さい。");

} // namespace zelk::app::texts
