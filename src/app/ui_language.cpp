/*
 * Picks the window's language, remembers the user's choice and swaps the installed translators to
 * suit. A choice is stored as a word and read back separately from being applied: storing does not
 * change the running window, and applying does not save. The translators and the installed
 * language are held in file-level variables, which applyUiLanguage replaces together.
 */
#include "ui_language.hpp"

#include "user_settings.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace zelk::app {

namespace {

const QString kChoiceKey = QStringLiteral("window/language");

// The settings keep words rather than numbers, so that a hand-edited file stays readable.
QString choiceWord(UiLanguageChoice choice) {
    switch (choice) {
    case UiLanguageChoice::Japanese:
        return QStringLiteral("ja");
    case UiLanguageChoice::English:
        return QStringLiteral("en");
    case UiLanguageChoice::Automatic:
        break;
    }
    return QStringLiteral("auto");
}

// One pair for the whole application: replaced, never stacked, when the language changes.
QTranslator* windowTranslator = nullptr;
QTranslator* qtTranslator = nullptr;
UiLanguage installedLanguage = UiLanguage::Japanese;

// Taking the pointer by reference lets this clear the file-level variable itself, so a second call
// does nothing instead of deleting twice.
void removeTranslator(QTranslator*& translator) {
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
}

QTranslator* loadedTranslator(const QString& name, const QString& folder) {
    // The application is the parent, so a translator still installed at exit is deleted with it.
    // One that fails to load is deleted at once and null is returned, which removeTranslator
    // accepts.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder)) {
        QCoreApplication::installTranslator(translator);
        return translator;
    }
    delete translator;
    return nullptr;
}

} // namespace

UiLanguage resolveUiLanguage(UiLanguageChoice choice, const QStringList& desktopLanguages) {
    if (choice == UiLanguageChoice::Japanese) {
        return UiLanguage::Japanese;
    }
    if (choice == UiLanguageChoice::English) {
        return UiLanguage::English;
    }
    // An empty list is treated as the C locale and so gives Japanese.
    const QString first =
        desktopLanguages.isEmpty() ? QStringLiteral("C") : desktopLanguages.first();
    // The separator is part of the test: "ja-JP" and "ja_JP" match, but another code that merely
    // begins with "ja" does not.
    if (first == QLatin1String("C") || first == QLatin1String("POSIX") ||
        first == QLatin1String("ja") || first.startsWith(QLatin1String("ja-")) ||
        first.startsWith(QLatin1String("ja_"))) {
        return UiLanguage::Japanese;
    }
    return UiLanguage::English;
}

UiLanguageChoice storedUiLanguageChoice() {
    // A missing key reads as an empty string, which equals neither word and falls through to
    // Automatic.
    const QString word = userSettings().value(kChoiceKey).toString();
    if (word == choiceWord(UiLanguageChoice::Japanese)) {
        return UiLanguageChoice::Japanese;
    }
    if (word == choiceWord(UiLanguageChoice::English)) {
        return UiLanguageChoice::English;
    }
    return UiLanguageChoice::Automatic;
}

void storeUiLanguageChoice(UiLanguageChoice choice) {
    userSettings().setValue(kChoiceKey, choiceWord(choice));
}

void applyUiLanguage(UiLanguageChoice choice) {
    const UiLanguage language = resolveUiLanguage(choice, QLocale::system().uiLanguages());
    // Both old translators go before any new one is loaded, since loading overwrites the pointers.
    removeTranslator(windowTranslator);
    removeTranslator(qtTranslator);
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == UiLanguage::English) {
        windowTranslator =
            loadedTranslator(QStringLiteral("zelksampleconv_en"), QStringLiteral(":/i18n"));
        qtTranslator = loadedTranslator(QStringLiteral("qtbase_en"), qtFolder);
    } else {
        qtTranslator = loadedTranslator(QStringLiteral("qtbase_ja"), qtFolder);
    }
    installedLanguage = language;
}

UiLanguage currentUiLanguage() {
    return installedLanguage;
}

} // namespace zelk::app
