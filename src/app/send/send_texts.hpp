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
inline constexpr const char* kSendDone = "送信が完了しました。";
inline constexpr const char* kSendStopped =
    "送信を中止しました。シンセへの登録は完了していません。";
inline constexpr const char* kSendFailed =
    "送信できませんでした。MIDIポートまたはMIDIサーバーが応答しません。";
inline constexpr const char* kSendAskStop = "送信中です。送信を中止しますか？";

// Times as the dialog shows them: "約12秒", "約6分52秒".
inline constexpr const char* kSecondsText = "%1秒";
inline constexpr const char* kMinutesText = "%1分%2秒";

} // namespace zelk::app::texts
