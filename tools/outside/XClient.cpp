/*
 * Talks to the X server through xcb to watch, click and close windows, and starts and ends the
 * measured program. The constructor subscribes to the root window's children, so their creation,
 * mapping and removal arrive through NextEvent; WatchProperties adds title changes for one window
 * at a time. WindowPid and Title depend on atoms the constructor looks up, so Ok() has to hold
 * before they are used. A process from Spawn is reaped by Stop, unless the caller has waited for
 * it first.
 */
#include "tools/outside/XClient.h"

#include <xcb/xtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace lumiqo::outside {

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

XClient::XClient() : x_(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(x_))
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
    // Waiting for this reply also sends the event request queued above, so no separate flush is
    // needed.
    pidAtom_ = Atom("_NET_WM_PID");
    nameAtom_ = Atom("_NET_WM_NAME");
    utf8Atom_ = Atom("UTF8_STRING");
    ok_ = true;
}

XClient::~XClient() { xcb_disconnect(x_); }

xcb_atom_t XClient::Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

pid_t XClient::WindowPid(xcb_window_t window)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(x_, xcb_get_property(x_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

std::string XClient::Title(xcb_window_t window)
{
    // Reads at most 1024 units of four bytes. The value has no closing zero, so its length comes
    // from the reply; a missing property gives an empty title.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(x_, xcb_get_property(x_, 0, window, nameAtom_, utf8Atom_, 0, 1024), nullptr);
    std::string title;
    if (reply)
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return title;
}

void XClient::WatchProperties(xcb_window_t window)
{
    // This replaces the mask this client set on the window before, so both kinds are asked for at
    // once.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x_);
}

xcb_generic_event_t* XClient::NextEvent(double timeoutMs)
{
    const double until = NowMs() + timeoutMs;
    pollfd fd{xcb_get_file_descriptor(x_), POLLIN, 0};
    for (;;) {
        // Look in xcb's own queue before sleeping: waiting for a reply, as Title does, may already
        // have read events off the socket, and poll() would not report those.
        if (xcb_generic_event_t* event = xcb_poll_for_event(x_))
            return event;
        const double left = until - NowMs();
        if (left <= 0 || xcb_connection_has_error(x_))
            return nullptr;
        // Rounded up: with 0.4 ms left, a timeout of 0 would make the loop spin.
        poll(&fd, 1, int(left) + 1);
    }
}

void XClient::Close(xcb_window_t window)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(x_);
}

void XClient::Click(int x, int y)
{
    // The button events carry no position and land where the pointer is, so the move must come
    // first.
    xcb_test_fake_input(x_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(x), int16_t(y), 0);
    xcb_test_fake_input(x_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(x_);
}

pid_t Spawn(char* const argv[])
{
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return 0;
    return pid;
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    // 50 waits of 100 ms give the program about five seconds to end by itself.
    for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        usleep(100000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace lumiqo::outside
