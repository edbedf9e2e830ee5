#include "tests/support/WindowSystemEvents.h"

// The platform plugins' way into Qt's event handling, which Qt keeps private.
#include <qpa/qwindowsysteminterface.h>
#include <QRect>

namespace lumiqo::test {

using Delivery = QWindowSystemInterface::SynchronousDelivery;

void SendWindowState(QWindow* window, Qt::WindowStates state)
{
    QWindowSystemInterface::handleWindowStateChanged<Delivery>(window, state);
}

void SendGeometry(QWindow* window, const QRect& geometry)
{
    QWindowSystemInterface::handleGeometryChange<Delivery>(window, geometry);
}

bool SendClose(QWindow* window) { return QWindowSystemInterface::handleCloseEvent<Delivery>(window); }

}  // namespace lumiqo::test
