// The window's fixed Japanese texts. The limits 50, 50.00 and 32 are spelled out in them on
// purpose: they describe the synthesizer, not the constants of this program.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

inline constexpr TextKey kTitle =
    QT_TRANSLATE_NOOP("texts", "ZelkSynth mini用サンプリング音声登録ツール「ZelkSampleConv」");

// The usage box, the empty list's hint and the refusal name the sound files this build reads:
// "%1" is their names (soundNameExamples, readableFormatNames in format_texts).
inline constexpr TextKey kUsage = QT_TRANSLATE_NOOP(
    "texts", "「サンプリング音声を埋め込んだMIDIファイル」を出力できます。\n"
             "音声ファイル(%1)をドラッグしリストに追加、Delキーでリストから削除します。\n"
             "合計50秒かつ32ファイルまで登録でき、MIDIへの埋め込み時に\n"
             "24kHz, 7bit, モノラルへ圧縮します。");

inline constexpr TextKey kSaveButton = QT_TRANSLATE_NOOP("texts", "MIDIファイル\n出力");
inline constexpr TextKey kOverlay =
    QT_TRANSLATE_NOOP("texts", "ここに音声ファイル(%1)をドラッグして下さい");

inline constexpr TextKey kTimeCounterAtStart = QT_TRANSLATE_NOOP("texts", "00.00/50.00[秒]");
inline constexpr TextKey kFileCounterAtStart = QT_TRANSLATE_NOOP("texts", "00/32[ファイル]");

inline constexpr TextKey kStatusUnsupported = QT_TRANSLATE_NOOP(
    "texts", "対応外のファイルです。%1の音声ファイルとサンプルバンクに対応しています。");
inline constexpr TextKey kStatusTooMany =
    QT_TRANSLATE_NOOP("texts", "ファイル数が多すぎます。登録できるのは32ファイルまでです。");
inline constexpr TextKey kStatusTooLong =
    QT_TRANSLATE_NOOP("texts", "音声が長すぎます。全ファイルの合計を50秒以内に収めて下さい。");
// One file over 50 s by itself: readable, but never fits.
inline constexpr TextKey kStatusFileTooLong =
    QT_TRANSLATE_NOOP("texts", "音声が50秒を超えています。1つの音声は50秒以内に収めて下さい。");
inline constexpr TextKey kStatusAdded = QT_TRANSLATE_NOOP("texts", "ファイルを追加しました。");
inline constexpr TextKey kStatusExported =
    QT_TRANSLATE_NOOP("texts", "MIDIファイルの出力が完了しました。");
// While the file is written; the window stays usable meanwhile.
inline constexpr TextKey kStatusExporting = QT_TRANSLATE_NOOP("texts", "MIDIファイルを出力中…");
// While dropped or opened files are read; the count for more than a few files.
inline constexpr TextKey kStatusReading = QT_TRANSLATE_NOOP("texts", "読み込み中…");
inline constexpr TextKey kStatusReadingCount =
    QT_TRANSLATE_NOOP("texts", "読み込み中…（%1/%2ファイル）");
inline constexpr TextKey kStatusExportFailed =
    QT_TRANSLATE_NOOP("texts", "何らかの理由でMIDIファイルを出力できません。再度試して下さい。");

// What a failure outside the named refusals shows; the reason goes to the status tooltip.
inline constexpr TextKey kStatusDropFailed =
    QT_TRANSLATE_NOOP("texts", "何らかの理由でファイルを追加できません。再度試して下さい。");
inline constexpr TextKey kStatusActionFailed =
    QT_TRANSLATE_NOOP("texts", "何らかの理由で操作を完了できません。再度試して下さい。");
// Every other change to the list says what it did, so that an older text never stands beside a
// list that has changed since.
inline constexpr TextKey kStatusDeleted = QT_TRANSLATE_NOOP("texts", "削除しました。");
inline constexpr TextKey kStatusDeletedAll = QT_TRANSLATE_NOOP("texts", "全て削除しました。");
inline constexpr TextKey kStatusMoved = QT_TRANSLATE_NOOP("texts", "移動しました。");
// No bank is made while a slot's sound is missing; "%1" is how many are.
inline constexpr TextKey kStatusMissingSounds = QT_TRANSLATE_NOOP(
    "texts",
    "見つからない音声があります。%1個の音声を削除するか、ファイルを元の場所に戻して下さい。");
// Nor while a sound found stays out for want of room in the 50 s; "%1" is how many do.
inline constexpr TextKey kStatusNoRoomSounds = QT_TRANSLATE_NOOP(
    "texts", "合計が50秒を超えるため登録できない音声があります。%1個の音声を削除するか、"
             "ほかの音声を短くして下さい。");
// Nor while a bank's sound is not the one its slot was made with, or a sound found is shorter
// than its slot's trim; "%1" is how many.
inline constexpr TextKey kStatusChangedSounds =
    QT_TRANSLATE_NOOP("texts", "変わっているバンクの音声があります。%1個の音声を削除するか、"
                               "ファイルを探す…で選び直して下さい。");
inline constexpr TextKey kStatusPastEndSounds = QT_TRANSLATE_NOOP(
    "texts", "トリミングの範囲より短くなった音声があります。%1個の音声を削除するか、"
             "ファイルを探す…で選び直して下さい。");
// Undo and redo name the step, as "%1を元に戻しました。" with the step's text.
inline constexpr TextKey kStatusUndone = QT_TRANSLATE_NOOP("texts", "%1を元に戻しました。");
inline constexpr TextKey kStatusRedone = QT_TRANSLATE_NOOP("texts", "%1をやり直しました。");
// The status tooltip after an export: the file written.
inline constexpr TextKey kTipExportedTo = QT_TRANSLATE_NOOP("texts", "出力先: %1");
// Its second line when the export wrote over a bank whose old sounds an undo could bring back.
inline constexpr TextKey kTipHistoryCut = QT_TRANSLATE_NOOP(
    "texts", "上書きしたバンクの元の音声はもうないため、これより前の操作は元に戻せません。");

// The undo steps, by what they did.
inline constexpr TextKey kStepAdd = QT_TRANSLATE_NOOP("texts", "ファイルの追加");
inline constexpr TextKey kStepDelete = QT_TRANSLATE_NOOP("texts", "削除");
inline constexpr TextKey kStepDeleteAll = QT_TRANSLATE_NOOP("texts", "全て削除");
inline constexpr TextKey kStepMove = QT_TRANSLATE_NOOP("texts", "移動");
// A slot's edits, by the edit changed; changes of one edit in a row are one step.
inline constexpr TextKey kStepTrim = QT_TRANSLATE_NOOP("texts", "トリミング");
inline constexpr TextKey kStepFadeIn = QT_TRANSLATE_NOOP("texts", "フェードイン");
inline constexpr TextKey kStepFadeOut = QT_TRANSLATE_NOOP("texts", "フェードアウト");
inline constexpr TextKey kStepGain = QT_TRANSLATE_NOOP("texts", "音量");
inline constexpr TextKey kStepNormalize = QT_TRANSLATE_NOOP("texts", "ノーマライズ");
inline constexpr TextKey kStepRemoveDc = QT_TRANSLATE_NOOP("texts", "DC除去");
inline constexpr TextKey kStepTrimSilence = QT_TRANSLATE_NOOP("texts", "無音の除去");
inline constexpr TextKey kStatusEdited = QT_TRANSLATE_NOOP("texts", "%1を変更しました。");
// The three options, each ticked or unticked as a step of its own ("%1を変更しました。").
inline constexpr TextKey kStepOptionReset = QT_TRANSLATE_NOOP("texts", "リセット命令の設定");
inline constexpr TextKey kStepOptionPlay = QT_TRANSLATE_NOOP("texts", "再生コマンドの設定");
inline constexpr TextKey kStepOptionGain = QT_TRANSLATE_NOOP("texts", "音量の設定");
// Missing sounds back in their slots, looked for again on a worker; "%1" is how many.
inline constexpr TextKey kStepSoundsFound = QT_TRANSLATE_NOOP("texts", "見つかった音声");
inline constexpr TextKey kStatusSoundsFound =
    QT_TRANSLATE_NOOP("texts", "見つからなかった音声が%1個見つかりました。");
// Sound files of the list rewritten since they were read (a sample rendered again elsewhere),
// their new sounds taken; "%1" is how many.
inline constexpr TextKey kStepFilesChanged =
    QT_TRANSLATE_NOOP("texts", "変更されたファイルの読み直し");
inline constexpr TextKey kStatusFilesChanged =
    QT_TRANSLATE_NOOP("texts", "ファイルが変更された音声が%1個あり、読み直しました。");
// An export replaced a bank whose sounds the list holds: they now name the new bank's sounds.
inline constexpr TextKey kStepBankRewritten =
    QT_TRANSLATE_NOOP("texts", "書き出したバンクへの付け替え");
// The list's own shaping commands, each one step for all the chosen slots.
inline constexpr TextKey kStepResetEdits = QT_TRANSLATE_NOOP("texts", "編集のリセット");
inline constexpr TextKey kStatusTrimmedSilence = QT_TRANSLATE_NOOP("texts", "無音を詰めました。");
/// Some chosen slots had nothing above the threshold; "%1" lists their numbers ("03、05").
inline constexpr TextKey kStatusTrimmedSilenceSomeWhole = QT_TRANSLATE_NOOP(
    "texts",
    "無音を詰めました。スロット%1は、しきい値を超える音がないため、音声全体を残しました。");
inline constexpr TextKey kStatusFindingSilence = QT_TRANSLATE_NOOP("texts", "無音を検出中…");
inline constexpr TextKey kStatusEditsReset = QT_TRANSLATE_NOOP("texts", "編集をリセットしました。");
// A slot's edits in the list's tooltip: "編集: " and the edits, joined by "、".
inline constexpr TextKey kTipEditsHeading = QT_TRANSLATE_NOOP("texts", "編集: ");
inline constexpr TextKey kTipEditsSeparator = QT_TRANSLATE_NOOP("texts", "、");

// Commands, as the context menu names them.
inline constexpr TextKey kMenuDelete = QT_TRANSLATE_NOOP("texts", "削除");
inline constexpr TextKey kMenuDeleteAll = QT_TRANSLATE_NOOP("texts", "全て削除");
inline constexpr TextKey kMenuMoveUp = QT_TRANSLATE_NOOP("texts", "上へ移動");
inline constexpr TextKey kMenuMoveDown = QT_TRANSLATE_NOOP("texts", "下へ移動");
inline constexpr TextKey kMenuUndo = QT_TRANSLATE_NOOP("texts", "元に戻す");
inline constexpr TextKey kMenuRedo = QT_TRANSLATE_NOOP("texts", "やり直す");
inline constexpr TextKey kMenuOpen = QT_TRANSLATE_NOOP("texts", "開く…");
inline constexpr TextKey kMenuPreview = QT_TRANSLATE_NOOP("texts", "試聴…");
inline constexpr TextKey kMenuPlayHeld = QT_TRANSLATE_NOOP("texts", "登録される音を再生");
inline constexpr TextKey kMenuPlayConverted = QT_TRANSLATE_NOOP("texts", "圧縮前の音を再生");
inline constexpr TextKey kMenuStopPlayback = QT_TRANSLATE_NOOP("texts", "再生を停止");
inline constexpr TextKey kMenuTrimSilence = QT_TRANSLATE_NOOP("texts", "無音を詰める");
inline constexpr TextKey kMenuResetEdits = QT_TRANSLATE_NOOP("texts", "編集をリセット");

// The open dialog: Qt's own, like the save dialog. "%1" is the name patterns of the sound
// formats this build's sound library reads ("*.wav *.WAV *.flac *.FLAC ..."), asked of it when
// the dialog is made, so that a format it cannot read is not offered.
inline constexpr TextKey kOpenTitle = QT_TRANSLATE_NOOP("texts", "ファイルを開く");
// The default filter shows every file the dialog opens: sounds, banks and projects.
inline constexpr TextKey kOpenFilterSoundsAndBanks =
    QT_TRANSLATE_NOOP("texts", "音声ファイル・サンプルバンク・プロジェクト (%1 *.mid *.MID *.zsc)");
inline constexpr TextKey kOpenFilterSounds = QT_TRANSLATE_NOOP("texts", "音声ファイル (%1)");
inline constexpr TextKey kOpenFilterWav = QT_TRANSLATE_NOOP("texts", "WAVファイル (*.wav *.WAV)");
inline constexpr TextKey kOpenFilterBanks =
    QT_TRANSLATE_NOOP("texts", "サンプルバンク (*.mid *.MID)");
inline constexpr TextKey kOpenFilterAll = QT_TRANSLATE_NOOP("texts", "すべてのファイル (*)");

inline constexpr TextKey kTipReset =
    QT_TRANSLATE_NOOP("texts", "MIDIファイルの最初にリセット命令(ZelkSynth Reset)を挿入します。");
inline constexpr TextKey kTipPlay =
    QT_TRANSLATE_NOOP("texts", "MIDIファイルの最後に、音声の再生コマンドを挿入します。\n"
                               "サウンド番号順に、480tick(約1秒)ずつ音声を再生します。\n"
                               "音声はチャンネル1に出力されます。");
inline constexpr TextKey kTipGain = QT_TRANSLATE_NOOP(
    "texts",
    "サンプリング音声の音量を5dB下げます。\n"
    "音声圧縮方式(7bitのµ-Law)の性質により、音量が大きいとS/N比が下がり、ザラザラとした音に"
    "なります。そのため、音量をある程度下げることを推奨しています。");
inline constexpr TextKey kTipSeconds =
    QT_TRANSLATE_NOOP("texts", "合計50秒のサンプルを登録できます。");
inline constexpr TextKey kTipFiles =
    QT_TRANSLATE_NOOP("texts", "最大32個のサンプルを登録できます。");

// The context menu's choice of the window's language; English is named in its own language.
inline constexpr TextKey kMenuLanguage = QT_TRANSLATE_NOOP("texts", "表示言語");
inline constexpr TextKey kLanguageAutomatic = QT_TRANSLATE_NOOP("texts", "自動");
inline constexpr TextKey kLanguageJapanese = QT_TRANSLATE_NOOP("texts", "日本語");
inline constexpr const char* kLanguageEnglish = "English";

} // namespace zelk::app::texts
