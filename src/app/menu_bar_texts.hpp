// The menu bar's texts: its menus' titles and the commands only it offers.
#pragma once

#include "translated_text.hpp"

#include <QtGlobal>

namespace zelk::app::texts {

inline constexpr TextKey kMenuBarFile = QT_TRANSLATE_NOOP("texts", "ファイル");
inline constexpr TextKey kMenuBarEdit = QT_TRANSLATE_NOOP("texts", "編集");
inline constexpr TextKey kMenuBarSound = QT_TRANSLATE_NOOP("texts", "音声");
inline constexpr TextKey kMenuBarView = QT_TRANSLATE_NOOP("texts", "表示");
inline constexpr TextKey kMenuBarHelp = QT_TRANSLATE_NOOP("texts", "ヘルプ");
inline constexpr TextKey kMenuExport = QT_TRANSLATE_NOOP("texts", "MIDIファイルを出力…");
// Named with the program: a bare "終了" is already the preview's trim end ("End").
inline constexpr TextKey kMenuQuit = QT_TRANSLATE_NOOP("texts", "ZelkSampleConvを終了");
inline constexpr TextKey kMenuUsage = QT_TRANSLATE_NOOP("texts", "使い方");
inline constexpr TextKey kMenuAbout = QT_TRANSLATE_NOOP("texts", "バージョン情報");

// The about box. "%1" is the version text, "%2" the libraries with their versions, one a line.
inline constexpr TextKey kAboutTitle = QT_TRANSLATE_NOOP("texts", "ZelkSampleConvについて");
inline constexpr TextKey kAboutText = QT_TRANSLATE_NOOP(
    "texts", "ZelkSampleConv %1\n"
             "ZelkSynth mini用サンプリング音声登録ツール\n\n"
             "ライセンス: GNU General Public License 第3版以降 (GPL-3.0-or-later)\n"
             "このプログラムは無保証です。\n\n"
             "使用しているライブラリ:\n%2");
// The usage window's title.
inline constexpr TextKey kUsageTitle = QT_TRANSLATE_NOOP("texts", "ZelkSampleConvの使い方");

} // namespace zelk::app::texts
