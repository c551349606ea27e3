// The Japanese texts of the preview window and of playback, in the style of the main window's.
#pragma once

namespace zelk::app::texts {

inline constexpr const char* kPreviewTitle = "試聴 - ZelkSampleConv";
/// "%1" is the slot number ("03"), "%2" the file.
inline constexpr const char* kPreviewSlot = "スロット%1: %2";
inline constexpr const char* kPreviewNoSlot = "リストから音声を選択して下さい。";
inline constexpr const char* kPreviewEmptySlot = "スロット%1: 音声が登録されていません。";
inline constexpr const char* kPreviewUnreadable = "スロット%1: ファイルを読み込めません。";
inline constexpr const char* kPreviewConverted = "変換後の音声 (24kHz・モノラル・圧縮前)";
inline constexpr const char* kPreviewHeld = "本体に登録される音声 (7bitのµ-Law圧縮後)";
inline constexpr const char* kPreviewPlayHeld = "▶ A: 登録される音 (Space)";
inline constexpr const char* kPreviewPlayConverted = "▶ B: 圧縮前の音 (Shift+Space)";
inline constexpr const char* kPreviewStop = "■ 停止 (Esc)";
/// "%1" peak in dBFS, "%2" clipped samples, "%3" signal-to-noise ratio with its unit.
inline constexpr const char* kPreviewFigures =
    "ピークレベル: %1 dBFS    クリップ: %2サンプル    圧縮によるS/N比: %3";
/// The signal-to-noise ratio of a sound whose codes travel as they are: nothing is added.
inline constexpr const char* kPreviewSameCodes = "圧縮済み: 同一";
inline constexpr const char* kPreviewGainOn = "音量を5dB下げた音声です。";
inline constexpr const char* kPreviewGainOff = "音量を下げていない音声です。";
inline constexpr const char* kPreviewUnchanged =
    "MIDIファイルから読み込んだ音声です。音量の変更や再圧縮をせず、そのまま登録されます。";

/// Tooltip of a clipping slot's seconds cell; "%1" is the count.
inline constexpr const char* kTipClipped =
    "音割れ(クリップ)しているサンプルが%1個あります。\n音量を下げても歪みは残ります。";

inline constexpr const char* kStatusCannotPlay =
    "音声を再生できません。音声の出力先(サウンドサーバー)を確認して下さい。";
inline constexpr const char* kStatusCannotRead =
    "ファイルを読み込めないため再生できません。ファイルを確認して下さい。";

} // namespace zelk::app::texts
