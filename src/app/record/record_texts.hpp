// The recording window's texts, Japanese, marked for translation as the window's others are.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

inline constexpr TextKey kMenuRecord = QT_TRANSLATE_NOOP("texts", "録音…");
inline constexpr TextKey kRecordTitle = QT_TRANSLATE_NOOP("texts", "録音");
inline constexpr TextKey kRecordDevice = QT_TRANSLATE_NOOP("texts", "入力デバイス:");
inline constexpr TextKey kRecordNoDevice = QT_TRANSLATE_NOOP("texts", "録音デバイスがありません");
inline constexpr TextKey kRecordStart = QT_TRANSLATE_NOOP("texts", "録音開始");
inline constexpr TextKey kRecordStop = QT_TRANSLATE_NOOP("texts", "停止");
inline constexpr TextKey kRecordThreshold = QT_TRANSLATE_NOOP("texts", "しきい値で開始 (dBFS):");
inline constexpr TextKey kRecordSilenceStop = QT_TRANSLATE_NOOP("texts", "無音で停止 (秒):");
inline constexpr TextKey kRecordWaiting = QT_TRANSLATE_NOOP("texts", "しきい値を待っています…");
inline constexpr TextKey kRecordTime = QT_TRANSLATE_NOOP("texts", "録音 %1 秒 / 残り %2 秒");
inline constexpr TextKey kRecordClip = QT_TRANSLATE_NOOP("texts", "クリップ");
inline constexpr TextKey kRecordBusy = QT_TRANSLATE_NOOP("texts", "録音中です");
/// "%1" is the device's name.
inline constexpr TextKey kRecordFormatUnusable =
    QT_TRANSLATE_NOOP("texts", "録音デバイス「%1」の形式を使えません");
/// "%1" is the take's file, "%2" the reason.
inline constexpr TextKey kRecordCannotSave =
    QT_TRANSLATE_NOOP("texts", "録音を保存できません: %1 (%2)");
inline constexpr TextKey kRecordCannotWrite =
    QT_TRANSLATE_NOOP("texts", "録音を書き込めません。それまでの録音は残しました: %1 (%2)");
/// "%1" is the take's folder, "%2" the reason.
inline constexpr TextKey kRecordCannotMakeFolder =
    QT_TRANSLATE_NOOP("texts", "録音のフォルダを作れません: %1 (%2)");
/// "%1" is the take's file.
inline constexpr TextKey kRecordDiskFull = QT_TRANSLATE_NOOP(
    "texts", "ディスクがいっぱいで録音を書き込めません。それまでの録音は残しました: %1");
inline constexpr TextKey kRecordDeviceLost =
    QT_TRANSLATE_NOOP("texts", "録音デバイスが使えなくなりました。それまでの録音は残しました");
inline constexpr TextKey kRecordCannotOpen =
    QT_TRANSLATE_NOOP("texts", "録音デバイス「%1」を開けません");
/// Why 録音開始 is disabled: the list has all its slots, or none of its 50 seconds left.
inline constexpr TextKey kRecordNoSlot =
    QT_TRANSLATE_NOOP("texts", "空きスロットがないため録音できません");
inline constexpr TextKey kRecordNoTime =
    QT_TRANSLATE_NOOP("texts", "残り時間がないため録音できません");
/// A take that did not enter the list: "%1" is its file, which is kept, "%2" the reason.
inline constexpr TextKey kRecordLeftOut =
    QT_TRANSLATE_NOOP("texts", "録音は一覧に入りませんでした。ファイルは残しました: %1 (%2)");
/// The name of the take folder made beside a project, in the window's language: an entry of
/// its own, the window's title having the same Japanese.
struct DisambiguatedText {
    const char* source;
    const char* comment;
};
inline constexpr DisambiguatedText kRecordFolderName =
    QT_TRANSLATE_NOOP3("texts", "録音", "the name of the folder that takes go to");
inline QString takeFolderName() {
    return QCoreApplication::translate(kContext, kRecordFolderName.source,
                                       kRecordFolderName.comment);
}
inline constexpr TextKey kRecordKeepQuestion =
    QT_TRANSLATE_NOOP("texts", "録音中です。録音を残しますか?");

} // namespace zelk::app::texts
