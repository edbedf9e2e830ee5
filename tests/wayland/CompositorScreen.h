#pragma once

#include <QByteArray>
#include <QImage>

#include <xcb/xcb.h>

namespace lumiqo::probe {

// The compositor's output as it shows it in its window on the X display
// it runs nested in.
class Screen {
public:
    Screen(const QByteArray& display, xcb_window_t window) : window_(window)
    {
        x_ = xcb_connect(display.constData(), nullptr);
    }
    ~Screen() { xcb_disconnect(x_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // A picture of the output now; null when the window cannot be read.
    QImage Shot();

private:
    xcb_connection_t* x_ = nullptr;
    xcb_window_t window_;
};

}  // namespace lumiqo::probe
