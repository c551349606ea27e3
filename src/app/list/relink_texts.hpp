// The Japanese texts of pointing a missing sound at another file, in the main window's style.
#pragma once

namespace zelk::app::texts {

inline constexpr const char* kMenuRelink = "ファイルを探す…";
inline constexpr const char* kRelinkTitle = "ファイルを探す";
inline constexpr const char* kStepRelink = "ファイルの付け替え";
/// "%1" is how many slots took a file.
inline constexpr const char* kStatusRelinked = "%1個の音声のファイルを探しました。";
inline constexpr const char* kStatusRelinking = "ファイルを確認中…";
/// "%1" is the reason, one sentence.
inline constexpr const char* kStatusRelinkRefused = "選んだファイルでは置き換えられません。%1";
inline constexpr const char* kRelinkShorterThanTrim =
    "ファイルがトリミングの範囲より短いため、編集を保てません。";

} // namespace zelk::app::texts
