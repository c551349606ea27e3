// Which language the window speaks. Japanese is the window's own language (its texts are written
// in it); every other desktop language gets the English translation, since English is the one
// other language the window is translated into. The user may fix the choice in the list's menu.
#pragma once

#include <QString>
#include <QStringList>

namespace zelk::app {

enum class UiLanguageChoice { Automatic, Japanese, English };

enum class UiLanguage { Japanese, English };

/// The language for a choice, given the desktop's UI languages (QLocale::system().uiLanguages()).
/// Automatic follows the first of them: Japanese, or the C/POSIX locale (no language at all, as
/// in scripts and the tests), keeps the window Japanese; any other gets English.
UiLanguage resolveUiLanguage(UiLanguageChoice choice, const QStringList& desktopLanguages);

/// The choice kept in the user's settings; Automatic when none was made or it is unreadable.
UiLanguageChoice storedUiLanguageChoice();
void storeUiLanguageChoice(UiLanguageChoice choice);

/// Installs the window's translation and Qt's own texts for the language of the choice, and
/// removes those of the language before. Qt then sends every widget a LanguageChange event.
/// A missing translation of Qt's own leaves those texts in English; that is no reason to fail.
void applyUiLanguage(UiLanguageChoice choice);

/// The language applyUiLanguage last installed (Japanese before any).
UiLanguage currentUiLanguage();

} // namespace zelk::app
