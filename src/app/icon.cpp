/*
 * Keeps the window icon as base64 text and turns it into a pixmap on request, throwing rather than
 * returning an empty picture. Nothing is cached, so each call decodes the text again.
 */
#include "icon.hpp"

#include "error.hpp"

#include <QByteArray>

namespace zelk::app {

// clang-format off
const char* const icon_data =
    "R0lGODlhQABAAPQAACsrKy8+RDJHUDZYZzlleVZWVmFhYXZbHIxpF/+zAN2dBz12\n"
    "j0OOsUqu20/D9z+BnpCQkN3d3d3d3d3d3d3d3f8A/93d3QAAAAAAAAAAAAAAAAAA\n"
    "AAAAAAAAAAAAAAAAACH5BAEAABUALAAAAABAAEAAAAX+YCWOZGmeaKqubOu+sDhF\n"
    "Um3feK7vd2TFlQlvSCzeJi+accnERVo6iMFQqFqvVepVi+0WprpfCgcpAM7otHrN\n"
    "bqcLENz4ZnDb7/izoXcS2sx5gYJoBUcmN4CDinl7NiUWNhCLk3hwNkgjcTWJlJ1r\n"
    "hTVPIzeepWw3I5A1daatZ5oSqX+uro0SYqoSnLSdtph+ElS8paASvzasw53FYsC7\n"
    "aAILAwHKdswys2sEDtwO1NVs10HZaQLd3eBsts3kaOfdC+lq6yK5yWfm3A3n8mm+\n"
    "9e0A7OMWDV4/PZewrVLTrQGAAPzyCBjogIGifxVycVrQjcAZBt0E4IH4zqIgcfb+\n"
    "0lD8lq8iHornHgiilxFZmpILtqGzwxHeuQGBaAJLNuCdUX0PpH1zFxJAT25BbbBb\n"
    "eObB0atGG4DkFu9jN5N3hNo8cw4m1rMNz4kMm3AcVQBf0QQQMOAp2rv6GEgTMBcN\n"
    "Ro1oegJVQ9Ll3AULtuK9ywBlQDfnlp7R6eBBXQZm8QZwvCnQ08FMCbIRoBgrUHHO\n"
    "BDVMU5QbWDbnLFrteKbYsc6BKK4V2E3ymtZHZSKsMVWXIOAmWzq8Qzm2P6kAcQeK\n"
    "DLcpnuYOuvptC1jQU62rBRHQ6xsAxqHP7FwtT+n8WEEtabtC/RgP8Oy8xEofFGDA\n"
    "tGH6BXPQGggokIACCMzOA51bxg14xgEJRChhAgdsR1x0DQ4I4YQTJmged/WBw+GI\n"
    "1Lj3Vj8IjMhhgpwJOKCBKkqoAADiVPBePzFyCMADC9pog4Mw5jgjKiMokaE8KeaY\n"
    "AALFiKKQBGUMqGQCANwgxig3prOhigcUE0sJFCCiIZdeYlKCkUciaSCCX/CBAhmU\n"
    "pJdHAGh+iUIuN0gxxZ5TfOGnFX16wWefWsBC5ApNJNoEBC8Ao+ijOZj5Ap6QKnol\n"
    "ECRYMMGmE1jgaaeacrrpp6OSWqqnl2Kq6qovhAAAOw==\n"
    ;
// clang-format on

QPixmap get_photo_image4icon() {
    // A QPixmap needs the QGuiApplication to exist, so this cannot run during static
    // initialisation.
    QPixmap image;
    // By default fromBase64 skips characters outside its alphabet, which is why the line breaks in
    // the text do no harm. Damaged text is therefore noticed only when loadFromData fails, as it
    // also does when Qt has no GIF reader available.
    if (!image.loadFromData(QByteArray::fromBase64(QByteArray(icon_data)), "GIF")) {
        throw Error("the window icon could not be decoded as a GIF image");
    }
    return image;
}

} // namespace zelk::app
