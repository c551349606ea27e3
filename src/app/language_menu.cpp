/*
 * Builds a submenu with one tickable entry per language choice, ticking the stored one; triggering
 * an entry stores its choice, then applies it.
 */
#include "language_menu.hpp"

#include "relabel.hpp"
#include "translated_text.hpp"
#include "ui_language.hpp"
#include "window_texts.hpp"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <utility>

namespace zelk::app {

QMenu* addLanguageMenu(QMenu* menu) {
    QMenu* languageMenu = menu->addMenu(QString());
    languageMenu->setObjectName("rmenu_language");
    labelled(languageMenu, texts::kMenuLanguage);
    // An action group is exclusive by default, so ticking one entry unticks the others. The
    // submenu owns it.
    auto* group = new QActionGroup(languageMenu);
    const UiLanguageChoice stored = storedUiLanguageChoice();
    const std::pair<UiLanguageChoice, const char*> choices[] = {
        {UiLanguageChoice::Automatic, texts::kLanguageAutomatic},
        {UiLanguageChoice::Japanese, texts::kLanguageJapanese},
        {UiLanguageChoice::English, texts::kLanguageEnglish}};
    for (const auto& [choice, text] : choices) {
        QAction* entry = languageMenu->addAction(QString());
        labelled(entry, text);
        entry->setCheckable(true);
        // Ticking from code emits toggled, not triggered, so building the menu neither stores nor
        // applies a language.
        entry->setChecked(choice == stored);
        entry->setActionGroup(group);
        // Kept first, so that a window opened later starts in the language just chosen.
        QObject::connect(entry, &QAction::triggered, entry, [choice] {
            // The lambda holds its own copy of the choice, as the array is gone by then.
            storeUiLanguageChoice(choice);
            applyUiLanguage(choice);
        });
    }
    return languageMenu;
}

} // namespace zelk::app
