// The window's texts are kept as Japanese constants (the window's own language) marked for
// translation under one context; this is where each becomes the text of the chosen language.
// Without an installed translation it gives back the Japanese unchanged.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace zelk::app::texts {

inline constexpr const char* kContext = "texts";

inline QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

/// One of the tables' texts. Given where a QString is wanted it becomes the text of the chosen
/// language, so that no use can show the Japanese by forgetting to translate it; where a plain
/// string is wanted (to be translated later, or kept as an undo step's name) it stays the key.
class TextKey {
  public:
    constexpr TextKey(const char* source) : source_(source) {}
    constexpr operator const char*() const { return source_; }
    operator QString() const { return translated(source_); }

  private:
    const char* source_;
};

} // namespace zelk::app::texts
