#pragma once

#include <xcb/xcb.h>

#include <sys/types.h>

#include <string>

namespace lumiqo::outside {

// Milliseconds on the monotonic clock.
double NowMs();

// A plain xcb client that watches the screen from outside the programs it
// measures: it must not pay for, or share, anything of the toolkit they use.
class XClient {
public:
    XClient();
    ~XClient();
    bool Ok() const { return ok_; }
    xcb_connection_t* Connection() const { return x_; }
    xcb_window_t Root() const { return root_; }

    xcb_atom_t Atom(const char* name);
    // The _NET_WM_PID of a window, 0 when it has none.
    pid_t WindowPid(xcb_window_t window);
    // The window's _NET_WM_NAME, as UTF-8, and the atom that names it.
    std::string Title(xcb_window_t window);
    xcb_atom_t TitleAtom() const { return nameAtom_; }
    // Asks for the window's property changes (its title among them).
    void WatchProperties(xcb_window_t window);
    // The next event, or nullptr after timeoutMs; the caller frees it.
    xcb_generic_event_t* NextEvent(double timeoutMs);
    // A real click of the left button at a point of the screen, as the X
    // server delivers a user's.
    void Click(int x, int y);
    // Asks a window to close, as its close box does (WM_DELETE_WINDOW).
    void Close(xcb_window_t window);

private:
    xcb_connection_t* x_ = nullptr;
    xcb_window_t root_ = 0;
    bool ok_ = false;
    xcb_atom_t pidAtom_ = 0;
    xcb_atom_t nameAtom_ = 0;
    xcb_atom_t utf8Atom_ = 0;
};

// Starts a program (argv ends with nullptr) with this process's environment.
pid_t Spawn(char* const argv[]);
// Asks a program to end, then makes sure it has.
void Stop(pid_t pid);

}  // namespace lumiqo::outside
