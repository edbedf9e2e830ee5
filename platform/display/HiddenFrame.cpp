#include "platform/display/HiddenFrame.h"

// The platform plugins' way into Qt's event handling, which Qt keeps private:
// only the platform reports a window's expose.
#include <qpa/qwindowsysteminterface.h>
#include <QGuiApplication>
#include <QRect>
#include <QRegion>
#include <QWindow>

namespace lumiqo::display {

bool AllowComposingHidden(QWindow* window)
{
    if (!window || !window->handle() || window->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // Qt takes whether the window is exposed from its platform window, which
    // is not while unmapped: the window stays unexposed, its first expose
    // reported.
    const QRect whole(QPoint(), window->size() * window->devicePixelRatio());
    QWindowSystemInterface::handleExposeEvent<QWindowSystemInterface::SynchronousDelivery>(window, QRegion(whole));
    return !window->isExposed();
}

}  // namespace lumiqo::display
