// The window's texts for projects: the commands, the status line after a save or an opening,
// and the question asked before unsaved changes would be lost.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

// Commands, in the "ファイル" submenu of the list's context menu.
inline constexpr TextKey kMenuFile = QT_TRANSLATE_NOOP("texts", "ファイル");
inline constexpr TextKey kMenuNew = QT_TRANSLATE_NOOP("texts", "新規");
inline constexpr TextKey kMenuSave = QT_TRANSLATE_NOOP("texts", "保存");
inline constexpr TextKey kMenuSaveAs = QT_TRANSLATE_NOOP("texts", "名前を付けて保存…");
// The projects opened or saved last, a submenu of "ファイル" after 開く….
inline constexpr TextKey kMenuRecent = QT_TRANSLATE_NOOP("texts", "最近使ったファイル");
inline constexpr TextKey kMenuRecentClear = QT_TRANSLATE_NOOP("texts", "履歴を消去");
inline constexpr TextKey kMenuRecentNone =
    QT_TRANSLATE_NOOP("texts", "（最近使ったファイルはありません）");

// The save dialog of a project, and the open dialog's filter for one.
inline constexpr TextKey kProjectSaveTitle = QT_TRANSLATE_NOOP("texts", "名前を付けて保存");
inline constexpr TextKey kProjectFilter = QT_TRANSLATE_NOOP("texts", "プロジェクト (*.zsc)");
inline constexpr const char* kProjectSuffix = "zsc";
// The title of a list with changes that belongs to no project yet: "無題[*] — " and the window's
// own.
inline constexpr TextKey kUntitledProject = QT_TRANSLATE_NOOP("texts", "無題");

inline constexpr TextKey kStatusProjectSaved =
    QT_TRANSLATE_NOOP("texts", "プロジェクトを保存しました。");
inline constexpr TextKey kStatusProjectSaveFailed =
    QT_TRANSLATE_NOOP("texts", "プロジェクトを保存できません。再度試して下さい。");
inline constexpr TextKey kStatusProjectOpened =
    QT_TRANSLATE_NOOP("texts", "プロジェクトを開きました。");
/// Opened with slots whose sound is missing; "%1" is how many.
inline constexpr TextKey kStatusProjectOpenedMissing =
    QT_TRANSLATE_NOOP("texts", "プロジェクトを開きました。見つからない音声が%1個あります。");
/// Opened with slots without their sound for another cause, after the text above or
/// kStatusProjectOpened; "%1" is how many have that cause.
inline constexpr TextKey kStatusOpenedChanged =
    QT_TRANSLATE_NOOP("texts", "変わっているバンクの音声が%1個あります。");
inline constexpr TextKey kStatusOpenedPastEnd =
    QT_TRANSLATE_NOOP("texts", "トリミングの範囲より短くなった音声が%1個あります。");
inline constexpr TextKey kStatusOpenedNoRoom =
    QT_TRANSLATE_NOOP("texts", "合計が50秒を超えるため登録できない音声が%1個あります。");
inline constexpr TextKey kStatusProjectReading =
    QT_TRANSLATE_NOOP("texts", "プロジェクトを読み込み中…");
inline constexpr TextKey kStatusNewProject =
    QT_TRANSLATE_NOOP("texts", "新しいリストを始めました。");
/// The project could not be opened; "%1" is why, one sentence.
inline constexpr TextKey kStatusProjectOpenFailed =
    QT_TRANSLATE_NOOP("texts", "プロジェクトを開けません。%1");
inline constexpr TextKey kStatusProjectNotAlone =
    QT_TRANSLATE_NOOP("texts", "プロジェクトは1つだけ、他のファイルと一緒にせずに開いて下さい。");
// The status tooltips: the project's file.
inline constexpr TextKey kTipProjectFile = QT_TRANSLATE_NOOP("texts", "プロジェクト: %1");

// Before unsaved changes would be lost (closing, 新規, opening another project).
inline constexpr const char* kUnsavedTitle = "ZelkSampleConv";
inline constexpr TextKey kUnsavedQuestion =
    QT_TRANSLATE_NOOP("texts", "リストへの変更を保存しますか?");
inline constexpr TextKey kUnsavedQuestionNamed =
    QT_TRANSLATE_NOOP("texts", "「%1」への変更を保存しますか?");
inline constexpr TextKey kUnsavedSave = QT_TRANSLATE_NOOP("texts", "保存");
inline constexpr TextKey kUnsavedDiscard = QT_TRANSLATE_NOOP("texts", "破棄");
inline constexpr TextKey kUnsavedCancel = QT_TRANSLATE_NOOP("texts", "キャンセル");

} // namespace zelk::app::texts
