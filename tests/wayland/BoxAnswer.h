#pragma once

#include "tests/wayland/CompositorScreen.h"

#include <QImage>
#include <QMessageBox>
#include <QString>

class QPushButton;

// A message box met on the road: opened by a click, answered once it is on
// screen, and what it showed there told.
namespace lumiqo::probe {

// A message box as it stood on screen when answered.
struct SeenBox {
    QString text;
    QString title;
    // Qt drew its frame, whose title bar is `titleBar` on the screen (null
    // when the box was not found there).
    bool frameDrawnByQt = false;
    QImage titleBar;
    bool dialogHints = false;
    bool active = false;
    bool overMain = false;
};

// Where the boxes must stand, when the screen can be seen.
struct Watch {
    Screen* screen = nullptr;
    bool overMain = false;
    QString shotsDir;
};

// Clicks the button, answers the box it opens with the standard button
// given once the box is on screen, and tells what it showed.
SeenBox Answer(QPushButton* opener, QMessageBox::StandardButton press, const Watch& watch);

}  // namespace lumiqo::probe
