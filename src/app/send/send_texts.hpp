// The send dialog's fixed Japanese texts, in the manner of the window's own.
#pragma once

namespace zelk::app::texts {

inline constexpr const char* kMenuSend = "シンセへ送信…";
inline constexpr const char* kSendTitle = "シンセへ送信";

inline constexpr const char* kSendPortLabel = "送信先MIDIポート";
inline constexpr const char* kSendRefresh = "更新";
inline constexpr const char* kSendPaceLabel = "送信速度";
inline constexpr const char* kSendPaceFile = "ファイルのタイミング（USB接続向け）";
inline constexpr const char* kSendPaceCable = "MIDIケーブルの速度（5ピンDIN接続向け）";
inline constexpr const char* kSendPaceGap = "メッセージ間隔を指定（ミリ秒）";
inline constexpr const char* kSendDuration = "所要時間：約%1";
inline constexpr const char* kSendProgress = "%1 / %2 バイト　残り約%3";
inline constexpr const char* kSendButton = "送信";
inline constexpr const char* kSendCancel = "中止";
inline constexpr const char* kSendClose = "閉じる";

inline constexpr const char* kSendReady = "「送信」を押すとシンセへの送信を開始します。";
inline constexpr const char* kSendNoPort =
    "MIDIポートが見つかりません。シンセの接続とMIDIサーバーを確認して下さい。";
inline constexpr const char* kSendBankFailed =
    "何らかの理由で送信するデータを作成できません。再度試して下さい。";
inline constexpr const char* kSendSending = "送信中です…";
// While the dialog prepares, off the window's thread: both at once, or one of the two.
inline constexpr const char* kSendPreparing = "送信の準備中です…";
inline constexpr const char* kSendListingPorts = "MIDIポートを確認中です…";
inline constexpr const char* kSendMakingBank = "送信するデータを作成中です…";
inline constexpr const char* kSendDone = "送信が完了しました。";
inline constexpr const char* kSendStopped =
    "送信を中止しました。シンセへの登録は完了していません。";
inline constexpr const char* kSendFailed =
    "送信できませんでした。MIDIポートまたはMIDIサーバーが応答しません。";
inline constexpr const char* kSendAskStop = "送信中です。送信を中止しますか？";

// Why a send failed, by kind; the English detail goes to the status line's tooltip.
inline constexpr const char* kSendFailedNoServer =
    "MIDIサーバーが見つかりません。MIDIサーバーが起動しているか確認して下さい。";
inline constexpr const char* kSendFailedPortGone =
    "送信先のMIDIポートが見つかりません。シンセの接続を確認し、「更新」を押して下さい。";
inline constexpr const char* kSendFailedCannotOpen =
    "MIDIポートを開けません。他のアプリケーションが使用していないか確認して下さい。";
inline constexpr const char* kSendFailedServerStopped =
    "送信中にMIDIサーバーが停止しました。シンセへの登録は完了していません。";
inline constexpr const char* kSendFailedTooLong =
    "MIDIサーバーが扱えない長さのメッセージがあるため送信できません。";
inline constexpr const char* kSendFailedRefused =
    "MIDIポートがデータを受け付けませんでした。シンセへの登録は完了していません。";
inline constexpr const char* kSendFailedOther =
    "何らかの理由で送信できませんでした。再度試して下さい。";
// What was sent, once a send has stopped or failed: no time is left any more.
inline constexpr const char* kSendSentBytes = "%1 / %2 バイト送信済み";

// Times as the dialog shows them: "約12秒", "約6分52秒".
inline constexpr const char* kSecondsText = "%1秒";
inline constexpr const char* kMinutesText = "%1分%2秒";

} // namespace zelk::app::texts
