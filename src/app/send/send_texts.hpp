// The send dialog's fixed Japanese texts, in the manner of the window's own.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

inline constexpr TextKey kMenuSend = QT_TRANSLATE_NOOP("texts", "シンセへ送信…");
inline constexpr TextKey kSendTitle = QT_TRANSLATE_NOOP("texts", "シンセへ送信");

inline constexpr TextKey kSendPortLabel = QT_TRANSLATE_NOOP("texts", "送信先MIDIポート");
inline constexpr TextKey kSendRefresh = QT_TRANSLATE_NOOP("texts", "更新");
inline constexpr TextKey kSendPaceLabel = QT_TRANSLATE_NOOP("texts", "送信速度");
inline constexpr TextKey kSendPaceFile =
    QT_TRANSLATE_NOOP("texts", "ファイルのタイミング（USB接続向け）");
inline constexpr TextKey kSendPaceCable =
    QT_TRANSLATE_NOOP("texts", "MIDIケーブルの速度（5ピンDIN接続向け）");
inline constexpr TextKey kSendPaceGap =
    QT_TRANSLATE_NOOP("texts", "メッセージ間隔を指定（ミリ秒）");
inline constexpr TextKey kSendDuration = QT_TRANSLATE_NOOP("texts", "所要時間：約%1");
inline constexpr TextKey kSendProgress = QT_TRANSLATE_NOOP("texts", "%1 / %2 バイト　残り約%3");
inline constexpr TextKey kSendButton = QT_TRANSLATE_NOOP("texts", "送信");
inline constexpr TextKey kSendCancel = QT_TRANSLATE_NOOP("texts", "中止");
inline constexpr TextKey kSendClose = QT_TRANSLATE_NOOP("texts", "閉じる");

inline constexpr TextKey kSendReady =
    QT_TRANSLATE_NOOP("texts", "「送信」を押すとシンセへの送信を開始します。");
inline constexpr TextKey kSendNoPort = QT_TRANSLATE_NOOP(
    "texts", "MIDIポートが見つかりません。シンセの接続とMIDIサーバーを確認して下さい。");
inline constexpr TextKey kSendBankFailed =
    QT_TRANSLATE_NOOP("texts", "何らかの理由で送信するデータを作成できません。再度試して下さい。");
inline constexpr TextKey kSendSending = QT_TRANSLATE_NOOP("texts", "送信中です…");
// While the dialog prepares, off the window's thread: both at once, or one of the two.
inline constexpr TextKey kSendPreparing = QT_TRANSLATE_NOOP("texts", "送信の準備中です…");
inline constexpr TextKey kSendListingPorts = QT_TRANSLATE_NOOP("texts", "MIDIポートを確認中です…");
inline constexpr TextKey kSendMakingBank =
    QT_TRANSLATE_NOOP("texts", "送信するデータを作成中です…");
inline constexpr TextKey kSendDone = QT_TRANSLATE_NOOP("texts", "送信が完了しました。");
inline constexpr TextKey kSendStopped =
    QT_TRANSLATE_NOOP("texts", "送信を中止しました。シンセへの登録は完了していません。");
inline constexpr TextKey kSendFailed = QT_TRANSLATE_NOOP(
    "texts", "送信できませんでした。MIDIポートまたはMIDIサーバーが応答しません。");
inline constexpr TextKey kSendAskStop =
    QT_TRANSLATE_NOOP("texts", "送信中です。送信を中止しますか？");

// Why a send failed, by kind; the English detail goes to the status line's tooltip.
inline constexpr TextKey kSendFailedNoServer = QT_TRANSLATE_NOOP(
    "texts", "MIDIサーバーが見つかりません。MIDIサーバーが起動しているか確認して下さい。");
inline constexpr TextKey kSendFailedPortGone = QT_TRANSLATE_NOOP(
    "texts", "送信先のMIDIポートが見つかりません。シンセの接続を確認し、「更新」を押して下さい。");
inline constexpr TextKey kSendFailedCannotOpen = QT_TRANSLATE_NOOP(
    "texts", "MIDIポートを開けません。他のアプリケーションが使用していないか確認して下さい。");
inline constexpr TextKey kSendFailedServerStopped = QT_TRANSLATE_NOOP(
    "texts", "送信中にMIDIサーバーが停止しました。シンセへの登録は完了していません。");
inline constexpr TextKey kSendFailedTooLong =
    QT_TRANSLATE_NOOP("texts", "MIDIサーバーが扱えない長さのメッセージがあるため送信できません。");
inline constexpr TextKey kSendFailedRefused = QT_TRANSLATE_NOOP(
    "texts", "MIDIポートがデータを受け付けませんでした。シンセへの登録は完了していません。");
inline constexpr TextKey kSendFailedOther =
    QT_TRANSLATE_NOOP("texts", "何らかの理由で送信できませんでした。再度試して下さい。");
// What was sent, once a send has stopped or failed: no time is left any more.
inline constexpr TextKey kSendSentBytes = QT_TRANSLATE_NOOP("texts", "%1 / %2 バイト送信済み");

// Times as the dialog shows them: "約12秒", "約6分52秒".
inline constexpr TextKey kSecondsText = QT_TRANSLATE_NOOP("texts", "%1秒");
inline constexpr TextKey kMinutesText = QT_TRANSLATE_NOOP("texts", "%1分%2秒");

} // namespace zelk::app::texts
