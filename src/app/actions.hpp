// The window's commands: one QAction each, made once, with its key. A menu entry and its key
// are the same action, so they can never disagree, and disabling the action disables both.
//
// To add a command:
//   1. Add a `QAction*` member to WindowActions below.
//   2. Make it in createActions() (actions.cpp): text (Japanese, like the others), objectName,
//      shortcut (a QKeySequence standard key where one exists) and shortcut context — keys that
//      act on the list's rows go on the list with Qt::WidgetShortcut, keys for the whole window
//      on the window with Qt::WindowShortcut.
//   3. If it belongs in the list's context menu, put it into contextMenuEntries() where it
//      should appear ("削除" and "全て削除" stay first, in that order).
//   4. Connect its `triggered` signal in MainWindow::connectActions() to an intent-level
//      function of the window; that function runs its work inside MainWindow::guarded(), so
//      that a failure leaves the list as it was and says so in the status line.
//   5. Enable it in MainWindow::updateActions() when it can act (the menu shows it disabled
//      otherwise). For a per-slot command, MainWindow::selectedSlots() and slotSource() give
//      the chosen slots and where their sounds come from; workingSoundOf() gives a source's
//      sound in the working format.
#pragma once

#include <QList>

class QAction;
class QWidget;

namespace zelk::app {

struct WindowActions {
    QAction* deleteSelected = nullptr; ///< "削除", Delete on the list
    QAction* deleteAll = nullptr;      ///< "全て削除"
    QAction* moveUp = nullptr;         ///< "上へ移動", Alt+Up on the list
    QAction* moveDown = nullptr;       ///< "下へ移動", Alt+Down on the list
    QAction* undo = nullptr;           ///< "元に戻す", Ctrl+Z
    QAction* redo = nullptr;           ///< "やり直す", Ctrl+Shift+Z and Ctrl+Y
    QAction* open = nullptr;           ///< "開く…", Ctrl+O
    QAction* showMenu = nullptr;       ///< the context menu by key: Shift+F10 on the list
    QAction* openPreview = nullptr;    ///< "試聴…", Enter on the list
    QAction* playHeld = nullptr;       ///< the chosen slot as the synthesizer holds it, Space
    QAction* playConverted = nullptr;  ///< the chosen slot before compression, Shift+Space
    QAction* stopPlayback = nullptr;   ///< Escape on the list
    QAction* sendToSynth = nullptr;    ///< "シンセへ送信…", Ctrl+Return
    QAction* trimSilence = nullptr;    ///< "無音を詰める" for the chosen slots
    QAction* resetEdits = nullptr;     ///< "編集をリセット" for the chosen slots
    QAction* batchEdit = nullptr;  ///< "選択した音声を編集…", two or more chosen slots
    QAction* relink = nullptr;     ///< "ファイルを探す…" for a chosen missing slot
    QAction* record = nullptr;     ///< "録音…", Ctrl+R
    QAction* newProject = nullptr; ///< "新規", Ctrl+N
    QAction* save = nullptr;       ///< "保存" the project, Ctrl+S
    QAction* saveAs = nullptr;     ///< "名前を付けて保存…" the project, Ctrl+Shift+S
    QAction* clearRecent = nullptr; ///< "履歴を消去", ends the 最近使ったファイル submenu
    QAction* exportBank = nullptr; ///< "MIDIファイルを出力…", as the export button, Ctrl+E
    QAction* quit = nullptr;       ///< "終了", closes the window as its close button, Ctrl+Q
    QAction* usage = nullptr;      ///< "使い方", the usage in a window of its own, F1
    QAction* about = nullptr;      ///< "バージョン情報": version, licence, libraries

    /// The entries of the list's context menu, in order; nullptr stands for a separator.
    QList<QAction*> contextMenuEntries() const;
    /// The entries of the context menu's "ファイル" submenu, at its end.
    QList<QAction*> fileMenuEntries() const;
    /// The keys that act in the window's other windows (the preview, the batch edit, the
    /// recording) as they do in the main window: saving, opening, undoing, recording.
    QList<QAction*> sharedWindowKeys() const;
};

/// Makes every action, owned by `window`, and adds each to the widget its key acts on.
WindowActions createActions(QWidget* window, QWidget* list);

} // namespace zelk::app
