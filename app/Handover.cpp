#include "app/Handover.h"

#include "app/WindowRegistry.h"
#include "platform/display/WindowSystem.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace lumiqo {
namespace {

constexpr int kLongestWaitMs = 2000;

class ExposureWatch : public QObject {
public:
    ExposureWatch(QWidget* shown, QObject* context, std::function<void()> then)
        : QObject(context), then_(std::move(then))
    {
        QWindow* window = shown->windowHandle();
        if (window && window->isExposed()) {
            DoneLater();
            return;
        }
        if (window) {
            window->installEventFilter(this);
            connect(window, &QObject::destroyed, this, &ExposureWatch::DoneLater);
        }
        QTimer::singleShot(kLongestWaitMs, this, &ExposureWatch::Done);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt paints the window and hands the frame over while handling its
        // exposure; the call comes after that.
        if ((event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) ||
            event->type() == QEvent::Hide)
            DoneLater();
        return false;
    }

private:
    void DoneLater() { QMetaObject::invokeMethod(this, &ExposureWatch::Done, Qt::QueuedConnection); }

    void Done()
    {
        if (done_)
            return;
        done_ = true;
        deleteLater();
        then_();
    }

    std::function<void()> then_;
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

void OnceExposed(QWidget* shown, QObject* context, std::function<void()> then)
{
    new ExposureWatch(shown, context, std::move(then));
}

void HideOnceShown(FormClass outgoing, FormClass incoming)
{
    Form* shown = WindowRegistry::Reach(incoming).Load();
    OnceExposed(shown, shown, [outgoing, incoming, shown = QPointer<Form>(shown)] {
        // Still the window we showed, still on screen: the search goes on.
        if (!shown || !shown->isVisible() || !WindowRegistry::Peek(incoming).IsLoaded())
            return;
        WindowRegistry::Reach(outgoing).Hide();
    });
}

}  // namespace lumiqo
