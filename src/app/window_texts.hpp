// The window's fixed Japanese texts. The limits 50, 50.00 and 32 are spelled out in them on
// purpose: they describe the synthesizer, not the constants of this program.
#pragma once

namespace zelk::app::texts {

inline constexpr const char* kTitle =
    "ZelkSynth mini用サンプリング音声登録ツール「ZelkSampleConv」";

// The usage box, the empty list's hint and the refusal name the sound files this build reads:
// "%1" is their names (soundNameExamples, readableFormatNames in format_texts).
inline constexpr const char* kUsage =
    "「サンプリング音声を埋め込んだMIDIファイル」を出力できます。\n"
    "音声ファイル(%1)をドラッグしリストに追加、Delキーでリストから削除します。\n"
    "合計50秒かつ32ファイルまで登録でき、MIDIへの埋め込み時に\n"
    "24kHz, 7bit, モノラルへ圧縮します。";

inline constexpr const char* kSaveButton = "MIDIファイル\n出力";
inline constexpr const char* kOverlay = "ここに音声ファイル(%1)をドラッグして下さい";

inline constexpr const char* kTimeCounterAtStart = "00.00/50.00[秒]";
inline constexpr const char* kFileCounterAtStart = "00/32[ファイル]";

inline constexpr const char* kStatusUnsupported =
    "対応外のファイルです。%1の音声ファイルとサンプルバンクに対応しています。";
inline constexpr const char* kStatusTooMany =
    "ファイル数が多すぎます。登録できるのは32ファイルまでです。";
inline constexpr const char* kStatusTooLong =
    "音声が長すぎます。全ファイルの合計を50秒以内に収めて下さい。";
inline constexpr const char* kStatusAdded = "ファイルを追加しました。";
inline constexpr const char* kStatusExported = "MIDIファイルの出力が完了しました。";
// While the file is written; the window stays usable meanwhile.
inline constexpr const char* kStatusExporting = "MIDIファイルを出力中…";
// While dropped or opened files are read; the count for more than a few files.
inline constexpr const char* kStatusReading = "読み込み中…";
inline constexpr const char* kStatusReadingCount = "読み込み中…（%1/%2ファイル）";
inline constexpr const char* kStatusExportFailed =
    "何らかの理由でMIDIファイルを出力できません。再度試して下さい。";

// What a failure outside the named refusals shows; the reason goes to the status tooltip.
inline constexpr const char* kStatusDropFailed =
    "何らかの理由でファイルを追加できません。再度試して下さい。";
inline constexpr const char* kStatusActionFailed =
    "何らかの理由で操作を完了できません。再度試して下さい。";
// Every other change to the list says what it did, so that an older text never stands beside a
// list that has changed since.
inline constexpr const char* kStatusDeleted = "削除しました。";
inline constexpr const char* kStatusDeletedAll = "全て削除しました。";
inline constexpr const char* kStatusMoved = "移動しました。";
// No bank is made while a slot's sound is missing; "%1" is how many are.
inline constexpr const char* kStatusMissingSounds =
    "見つからない音声があります。%1個の音声を削除するか、ファイルを元の場所に戻して下さい。";
// Undo and redo name the step, as "%1を元に戻しました。" with the step's text.
inline constexpr const char* kStatusUndone = "%1を元に戻しました。";
inline constexpr const char* kStatusRedone = "%1をやり直しました。";
// The status tooltip after an export: the file written.
inline constexpr const char* kTipExportedTo = "出力先: %1";

// The undo steps, by what they did.
inline constexpr const char* kStepAdd = "ファイルの追加";
inline constexpr const char* kStepDelete = "削除";
inline constexpr const char* kStepDeleteAll = "全て削除";
inline constexpr const char* kStepMove = "移動";
// A slot's edits, by the edit changed; changes of one edit in a row are one step.
inline constexpr const char* kStepTrim = "トリミング";
inline constexpr const char* kStepFadeIn = "フェードイン";
inline constexpr const char* kStepFadeOut = "フェードアウト";
inline constexpr const char* kStepGain = "音量";
inline constexpr const char* kStepNormalize = "ノーマライズ";
inline constexpr const char* kStepRemoveDc = "DC除去";
inline constexpr const char* kStepTrimSilence = "無音の除去";
inline constexpr const char* kStatusEdited = "%1を変更しました。";
// The three options, each ticked or unticked as a step of its own ("%1を変更しました。").
inline constexpr const char* kStepOptionReset = "リセット命令の設定";
inline constexpr const char* kStepOptionPlay = "再生コマンドの設定";
inline constexpr const char* kStepOptionGain = "音量の設定";
// Missing sounds back in their slots, looked for again on a worker; "%1" is how many.
inline constexpr const char* kStepSoundsFound = "見つかった音声";
inline constexpr const char* kStatusSoundsFound = "見つからなかった音声が%1個見つかりました。";
// An export replaced a bank whose sounds the list holds: they now name the new bank's sounds.
inline constexpr const char* kStepBankRewritten = "書き出したバンクへの付け替え";
// The list's own shaping commands, each one step for all the chosen slots.
inline constexpr const char* kStepResetEdits = "編集のリセット";
inline constexpr const char* kStatusTrimmedSilence = "無音を詰めました。";
/// Some chosen slots had nothing above the threshold; "%1" lists their numbers ("03、05").
inline constexpr const char* kStatusTrimmedSilenceSomeWhole =
    "無音を詰めました。スロット%1は、しきい値を超える音がないため、音声全体を残しました。";
inline constexpr const char* kStatusFindingSilence = "無音を検出中…";
inline constexpr const char* kStatusEditsReset = "編集をリセットしました。";
// A slot's edits in the list's tooltip: "編集: " and the edits, joined by "、".
inline constexpr const char* kTipEditsHeading = "編集: ";
inline constexpr const char* kTipEditsSeparator = "、";

// Commands, as the context menu names them.
inline constexpr const char* kMenuDelete = "削除";
inline constexpr const char* kMenuDeleteAll = "全て削除";
inline constexpr const char* kMenuMoveUp = "上へ移動";
inline constexpr const char* kMenuMoveDown = "下へ移動";
inline constexpr const char* kMenuUndo = "元に戻す";
inline constexpr const char* kMenuRedo = "やり直す";
inline constexpr const char* kMenuOpen = "開く…";
inline constexpr const char* kMenuPreview = "試聴…";
inline constexpr const char* kMenuPlayHeld = "登録される音を再生";
inline constexpr const char* kMenuPlayConverted = "圧縮前の音を再生";
inline constexpr const char* kMenuStopPlayback = "再生を停止";
inline constexpr const char* kMenuTrimSilence = "無音を詰める";
inline constexpr const char* kMenuResetEdits = "編集をリセット";

// The open dialog: Qt's own, like the save dialog. "%1" is the name patterns of the sound
// formats this build's sound library reads ("*.wav *.WAV *.flac *.FLAC ..."), asked of it when
// the dialog is made, so that a format it cannot read is not offered.
inline constexpr const char* kOpenTitle = "ファイルを開く";
// The default filter shows every file the dialog opens: sounds, banks and projects.
inline constexpr const char* kOpenFilterSoundsAndBanks =
    "音声ファイル・サンプルバンク・プロジェクト (%1 *.mid *.MID *.zsc)";
inline constexpr const char* kOpenFilterSounds = "音声ファイル (%1)";
inline constexpr const char* kOpenFilterWav = "WAVファイル (*.wav *.WAV)";
inline constexpr const char* kOpenFilterBanks = "サンプルバンク (*.mid *.MID)";
inline constexpr const char* kOpenFilterAll = "すべてのファイル (*)";

inline constexpr const char* kTipReset =
    "MIDIファイルの最初にリセット命令(ZelkSynth Reset)を挿入します。";
inline constexpr const char* kTipPlay = "MIDIファイルの最後に、音声の再生コマンドを挿入します。\n"
                                        "サウンド番号順に、480tick(約1秒)ずつ音声を再生します。\n"
                                        "音声はチャンネル1に出力されます。";
inline constexpr const char* kTipGain =
    "サンプリング音声の音量を5dB下げます。\n"
    "音声圧縮方式(7bitのµ-Law)の性質により、音量が大きいとS/N比が下がり、ザラザラとした音に"
    "なります。そのため、音量をある程度下げることを推奨しています。";
inline constexpr const char* kTipSeconds = "合計50秒のサンプルを登録できます。";
inline constexpr const char* kTipFiles = "最大32個のサンプルを登録できます。";

} // namespace zelk::app::texts
