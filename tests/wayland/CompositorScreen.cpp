/*
 * Fetches the window's size and then its pixels from the X server, waiting for each reply, and
 * copies them into an image of its own.
 */
#include "tests/wayland/CompositorScreen.h"

#include <cstdlib>
#include <cstring>

namespace lumiqo::probe {

QImage Screen::Shot()
{
    // xcb_connect never returns null, so a failed connection shows only here, as does one lost
    // later.
    if (xcb_connection_has_error(x_))
        return {};
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window_), nullptr);
    if (!geometry)
        return {};
    const int width = geometry->width, height = geometry->height;
    free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        x_, xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0, width, height, ~0u), nullptr);
    if (!image)
        return {};
    // Stays null for any other depth or data length, which BoxOnScreen::Look reports as an
    // unreadable screen.
    QImage shot;
    // A 24-bit window comes as 32 bits a pixel, as Qt's RGB32 has them.
    if (image->depth == 24 && xcb_get_image_data_length(image) == width * height * 4) {
        shot = QImage(width, height, QImage::Format_RGB32);
        const uint8_t* data = xcb_get_image_data(image);
        for (int y = 0; y < height; ++y)
            std::memcpy(shot.scanLine(y), data + y * width * 4, width * 4);
    }
    // The pixel data lies inside this reply, so it is freed only after the rows are copied.
    free(image);
    return shot;
}

}  // namespace lumiqo::probe
