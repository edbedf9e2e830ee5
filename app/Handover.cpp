#include "app/Handover.h"

#include "app/WindowRegistry.h"
#include "platform/display/WindowSystem.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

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

}  // namespace

bool ShowsBeforeHiding()
{
    // An X window through Xwayland reaches the screen as a Wayland surface
    // does, with its first frame, after the compositor's window manager has
    // taken it in.
    return display::OnWayland() || display::ThroughXwayland();
}

void HideOnceShown(FormClass outgoing, FormClass incoming)
{
    Form* shown = WindowRegistry::Reach(incoming).Load();
    new FirstFrameWatch(outgoing, incoming, shown);
}

}  // namespace lumiqo
