#include "application.hpp"

#include "dark_controls_style.hpp"
#include "main_window.hpp"
#include "project/recovery_offer.hpp"
#include "tooltip_delay_style.hpp"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <exception>
#include <iostream>

namespace zelk::app {

void setUpApplication(QApplication& app) {
    QApplication::setStyle(new DarkControlsStyle(new TooltipDelayStyle));
    // Qt's own texts (the save dialog's buttons and labels) in the window's language. A
    // missing translation leaves them in English; that is no reason not to start.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

int run(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app);
    try {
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
