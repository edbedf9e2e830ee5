#include "app/Handover.h"

#include "app/WindowRegistry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace lumiqo {
namespace {

constexpr int kLongestWaitMs = 2000;

class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(FormClass outgoing, FormClass incoming, Form* shown)
        : QObject(shown), outgoing_(outgoing), incoming_(incoming), shown_(shown)
    {
        QWindow* window = shown->windowHandle();
        if (window && window->isExposed()) {
            QMetaObject::invokeMethod(this, &FirstFrameWatch::HandOver, Qt::QueuedConnection);
            return;
        }
        if (window)
            window->installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, &FirstFrameWatch::HandOver);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt paints the window and hands the frame over while handling its
        // exposure; the hand-over comes after that.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(this, &FirstFrameWatch::HandOver, Qt::QueuedConnection);
        return false;
    }

private:
    void HandOver()
    {
        if (done_)
            return;
        done_ = true;
        deleteLater();
        // Still the window we showed, still on screen: the search goes on.
        if (!shown_ || !shown_->isVisible() || !WindowRegistry::Peek(incoming_).IsLoaded())
            return;
        WindowRegistry::Reach(outgoing_).Hide();
    }

    FormClass outgoing_;
    FormClass incoming_;
    QPointer<Form> shown_;
    bool done_ = false;
};

// Xwayland from 23.1 on has an extension of its own; the screens it names
// after the compositor's outputs (mutter 48: the connector's name) tell nothing.
bool XServerIsXwayland()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    constexpr const char* kName = "XWAYLAND";
    const xcb_query_extension_cookie_t cookie = xcb_query_extension(connection, std::strlen(kName), kName);
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
    return reply && reply->present;
}

}  // namespace

bool ShowsBeforeHiding()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    // An X window through Xwayland reaches the screen as a Wayland surface
    // does, with its first frame, after the compositor's window manager has
    // taken it in. Older Xwayland servers (Debian 12's 22.1) name their
    // screens XWAYLAND0, XWAYLAND1, ... and have no extension to ask.
    if (platform != QLatin1String("xcb"))
        return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The server does not change in a run: asked once, at the first search.
    static const bool xwayland = XServerIsXwayland();
    return xwayland || std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
               return screen->name().startsWith(QLatin1String("XWAYLAND"));
           });
}

void HideOnceShown(FormClass outgoing, FormClass incoming)
{
    Form* shown = WindowRegistry::Reach(incoming).Load();
    new FirstFrameWatch(outgoing, incoming, shown);
}

}  // namespace lumiqo
