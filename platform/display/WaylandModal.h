#pragma once

class QWindow;

namespace lumiqo {

// Tells GNOME's compositor, natively on Wayland, that a window just shown
// (before its first frame) is a modal dialog, so that it is placed over the
// window it stands over; let go when the mark goes. Nothing on X, on other
// compositors, or where Qt says it itself (Qt 6.8 with the dialog protocol).
class ModalMark {
public:
    explicit ModalMark(QWindow* window);
    ~ModalMark();
    ModalMark(const ModalMark&) = delete;
    ModalMark& operator=(const ModalMark&) = delete;

private:
    // The compositor's surface object, a wl_proxy.
    void* gtkSurface_ = nullptr;
};

}  // namespace lumiqo
