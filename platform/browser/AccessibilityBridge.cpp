#include "platform/browser/AccessibilityBridge.h"

// Qt's platform integration, which holds the platform's accessibility, is
// reached only through the application's private part.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QDBusMessage>

QT_BEGIN_NAMESPACE
// Qt's hook for the calls that reach the program over D-Bus, the
// accessibility bus included: exported, though not in its headers.
Q_DBUS_EXPORT void qDBusAddSpyHook(void (*)(const QDBusMessage&));
QT_END_NAMESPACE

namespace lumiqo {

void NotifyPlatformAccessibility(QAccessibleEvent* event)
{
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformAccessibility* platform = integration ? integration->accessibility() : nullptr)
        platform->notifyAccessibilityUpdate(event);
}

void WatchIncomingCalls(void (*hook)(const QDBusMessage&)) { qDBusAddSpyHook(hook); }

}  // namespace lumiqo
