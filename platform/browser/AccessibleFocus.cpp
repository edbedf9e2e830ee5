#include "platform/browser/AccessibleFocus.h"

#include "platform/browser/AccessibilityBridge.h"

#include <QAccessible>
#include <QDBusMessage>
#include <QPointer>
#include <QWebEngineView>

#include <atomic>
#include <chrono>

namespace lumiqo {
namespace {

// A focus that follows a request of an assistive technology this soon is
// taken as its doing.
constexpr qint64 kRequestFollowsMs = 1000;

// When an assistive technology last asked for something to be focused or
// acted on, in ms of the steady clock; 0 before it ever did. A page that
// focuses a link by itself must not take the keyboard from the window's
// buttons; a screen reader that does must. The engine reports both alike, so
// the request tells them apart. Written from whichever thread reads the bus.
std::atomic<qint64> gLastRequestMs{0};

qint64 NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void NoteRequest(const QDBusMessage& message)
{
    const bool action =
        message.interface() == QLatin1String("org.a11y.atspi.Action") && message.member() == QLatin1String("DoAction");
    const bool grab = message.interface() == QLatin1String("org.a11y.atspi.Component") &&
                      message.member() == QLatin1String("GrabFocus");
    if (action || grab)
        gLastRequestMs.store(NowMs());
}

bool RequestedJustNow()
{
    const qint64 last = gLastRequestMs.load();
    return last != 0 && NowMs() - last < kRequestFollowsMs;
}

// Set once, by the one call that installs the handler below.
QAccessible::UpdateHandler gPassedOn = nullptr;

// How far up from a node of a page its view is looked for.
constexpr int kDeepestNode = 256;

// The engine's accessibility objects come from a library built without type
// information, which UndefinedBehaviorSanitizer's check of the dynamic type
// of a call's object cannot read: it reports every call on them. The calls
// below go through Qt's own interface, as Qt's bridge makes them.
#define LUMIQO_CALLS_ENGINE_INTERFACES __attribute__((no_sanitize("vptr")))

LUMIQO_CALLS_ENGINE_INTERFACES QWebEngineView* ViewOf(QAccessibleInterface* node)
{
    for (int depth = 0; node && depth < kDeepestNode; ++depth, node = node->parent()) {
        if (auto* view = qobject_cast<QWebEngineView*>(node->object()))
            return view;
    }
    return nullptr;
}

bool HoldsKeyboard(QWidget* view)
{
    QWidget* focused = view->window()->focusWidget();
    return focused && (focused == view || view->isAncestorOf(focused));
}

// Gives the view the keyboard, then tells the node's focus again after the
// view's own, as what has the focus.
LUMIQO_CALLS_ENGINE_INTERFACES void TakeKeyboard(const QPointer<QWebEngineView>& view, QAccessible::Id node)
{
    if (!view || !view->isVisible() || HoldsKeyboard(view))
        return;
    view->setFocus(Qt::OtherFocusReason);
    // Told by the node's object: Qt's inline event constructor that takes
    // the interface would make the unreadable call itself.
    QAccessibleInterface* focused = QAccessible::accessibleInterface(node);
    if (QObject* object = focused ? focused->object() : nullptr) {
        QAccessibleEvent again(object, QAccessible::Focus);
        QAccessible::updateAccessibility(&again);
    }
}

LUMIQO_CALLS_ENGINE_INTERFACES void FollowFocus(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus) {
        // A node of a page has the page's view up its parents.
        QWebEngineView* view = ViewOf(event->accessibleInterface());
        if (view && view->isVisible() && !HoldsKeyboard(view) && RequestedJustNow()) {
            const QAccessible::Id node = QAccessible::uniqueId(event->accessibleInterface());
            // Not from inside the accessibility update.
            QMetaObject::invokeMethod(
                view, [view = QPointer<QWebEngineView>(view), node] { TakeKeyboard(view, node); },
                Qt::QueuedConnection);
        }
    }
    if (gPassedOn)
        gPassedOn(event);
    else
        NotifyPlatformAccessibility(event);
}

}  // namespace

void FollowAccessibleFocusIntoPages()
{
    static const bool installed = [] {
        WatchIncomingCalls(&NoteRequest);
        gPassedOn = QAccessible::installUpdateHandler(&FollowFocus);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace lumiqo
