/*
 * Starts the Qt application, sets its style and language before the main window is built, then
 * runs the event loop and returns its exit code.
 */
#include "application.hpp"

#include "dark_controls_style.hpp"
#include "main_window.hpp"
#include "project/recovery_offer.hpp"
#include "tooltip_delay_style.hpp"
#include "ui_language.hpp"

#include <QApplication>
#include <QWidget>
#include <exception>
#include <iostream>

namespace zelk::app {

void setUpApplication(QApplication& /*app*/) {
    QApplication::setStyle(new DarkControlsStyle(new TooltipDelayStyle));
    applyUiLanguage(storedUiLanguageChoice());
}

int run(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app);
    try {
        // Declared after `app`, so it is destroyed first: widgets must not outlive the
        // QApplication.
        MainWindow window;
        window.show();
        offerRecovery(window);
        return QApplication::exec();
    } catch (const std::exception& e) {
        std::cerr << "zelksampleconv: error: " << e.what() << '\n';
        return 1;
    }
}

} // namespace zelk::app
