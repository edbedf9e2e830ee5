#pragma once

class QAccessibleEvent;
class QDBusMessage;

namespace lumiqo {

// What Qt's accessibility bridge does beneath its public interface, for a
// handler of accessibility updates that stands in front of it.

// Passes an update on to the platform's own accessibility, as Qt does when no
// handler is installed: where installing one returned no handler to pass on
// to.
void NotifyPlatformAccessibility(QAccessibleEvent* event);

// Calls `hook` with every call that reaches the program over D-Bus, the
// accessibility bus's included, before Qt handles it, on whichever thread
// reads that bus. A hook stays for the rest of the run.
void WatchIncomingCalls(void (*hook)(const QDBusMessage&));

}  // namespace lumiqo
