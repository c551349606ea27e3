// The window's texts for projects: the commands, the status line after a save or an opening,
// and the question asked before unsaved changes would be lost.
#pragma once

namespace zelk::app::texts {

// Commands, in the "ファイル" submenu of the list's context menu.
inline constexpr const char* kMenuFile = "ファイル";
inline constexpr const char* kMenuNew = "新規";
inline constexpr const char* kMenuSave = "保存";
inline constexpr const char* kMenuSaveAs = "名前を付けて保存…";
// The projects opened or saved last, a submenu of "ファイル" after 開く….
inline constexpr const char* kMenuRecent = "最近使ったファイル";
inline constexpr const char* kMenuRecentClear = "履歴を消去";
inline constexpr const char* kMenuRecentNone = "（最近使ったファイルはありません）";

// The save dialog of a project, and the open dialog's filter for one.
inline constexpr const char* kProjectSaveTitle = "名前を付けて保存";
inline constexpr const char* kProjectFilter = "プロジェクト (*.zsc)";
inline constexpr const char* kProjectSuffix = "zsc";
// The title of a list with changes that belongs to no project yet: "無題[*] — " and the window's
// own.
inline constexpr const char* kUntitledProject = "無題";

inline constexpr const char* kStatusProjectSaved = "プロジェクトを保存しました。";
inline constexpr const char* kStatusProjectSaveFailed =
    "プロジェクトを保存できません。再度試して下さい。";
inline constexpr const char* kStatusProjectOpened = "プロジェクトを開きました。";
/// Opened with slots whose sound is missing; "%1" is how many.
inline constexpr const char* kStatusProjectOpenedMissing =
    "プロジェクトを開きました。見つからない音声が%1個あります。";
inline constexpr const char* kStatusProjectReading = "プロジェクトを読み込み中…";
inline constexpr const char* kStatusNewProject = "新しいリストを始めました。";
/// The project could not be opened; "%1" is why, one sentence.
inline constexpr const char* kStatusProjectOpenFailed = "プロジェクトを開けません。%1";
inline constexpr const char* kReasonProjectTrimPastEnd =
    "トリミングの範囲が音声の長さを超えています。";
inline constexpr const char* kStatusProjectNotAlone =
    "プロジェクトは1つだけ、他のファイルと一緒にせずに開いて下さい。";
// The status tooltips: the project's file.
inline constexpr const char* kTipProjectFile = "プロジェクト: %1";

// Before unsaved changes would be lost (closing, 新規, opening another project).
inline constexpr const char* kUnsavedTitle = "ZelkSampleConv";
inline constexpr const char* kUnsavedQuestion = "リストへの変更を保存しますか?";
inline constexpr const char* kUnsavedQuestionNamed = "「%1」への変更を保存しますか?";
inline constexpr const char* kUnsavedSave = "保存";
inline constexpr const char* kUnsavedDiscard = "破棄";
inline constexpr const char* kUnsavedCancel = "キャンセル";

} // namespace zelk::app::texts
