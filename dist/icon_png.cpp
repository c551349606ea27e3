// zelk_icon_png OUT.png: writes the window icon as a PNG file for the desktop's icon theme.
// It decodes the very data the window decodes, so the menu and the window show one picture. Runs
// at build time on the offscreen platform: no display needed.
#include "icon.hpp"

#include <QGuiApplication>
#include <QImage>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zelk_icon_png OUT.png\n";
        return 2;
    }
    // Whatever the environment says: the build may run where no display is, or a broken one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        const QImage image = zelk::app::get_photo_image4icon().toImage();
        if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
            std::cerr << "zelk_icon_png: error: cannot write " << argv[1] << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "zelk_icon_png: error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
