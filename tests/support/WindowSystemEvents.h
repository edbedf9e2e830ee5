#pragma once

#include <Qt>

class QRect;
class QWindow;

namespace lumiqo::test {

// What the window system tells a window, as its platform plugin hands it to
// Qt: delivered before each call returns, for what the test display's server
// has no window manager to do (minimise, maximise) or would do only after
// the test has moved on.

// The window's state changed (minimised, maximised, back to normal).
void SendWindowState(QWindow* window, Qt::WindowStates state);

// The window was moved or resized to `geometry`.
void SendGeometry(QWindow* window, const QRect& geometry);

// The user asked the window to close, as by its close box. True when the
// window accepted the close.
bool SendClose(QWindow* window);

}  // namespace lumiqo::test
