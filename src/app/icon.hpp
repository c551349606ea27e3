#pragma once

#include <QPixmap>

namespace zelk::app {

/// The window icon: a 64 × 64 GIF89a picture with one transparent colour, as base64 text in
/// lines of 64 characters, so that the program needs no file beside it.
extern const char* const icon_data;

/// Decodes icon_data. Throws zelk::Error when the data does not read as an image.
QPixmap get_photo_image4icon();

} // namespace zelk::app
