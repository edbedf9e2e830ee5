#pragma once

#include "tests/wayland/BoxAnswer.h"

class QWindow;

// Whether a message box's title shows in full in the frame Qt draws around
// it on a compositor: its title bar on the screen beside the same title
// drawn in a window wide enough for it.
namespace lumiqo::probe {

// Natively on Wayland with no decorations from the compositor, Qt draws a
// window's frame itself, title included; elsewhere the compositor or the
// window manager draws it, and fits the title as it may.
bool FrameDrawnByQt(const QWindow& window);

// Whether the box's title reads in full in the frame Qt drew around it:
// every pixel of the title as it looks in full is in the box's title bar
// on the screen, none cut off by the frame's buttons.
bool TitleFits(const SeenBox& box, const Watch& watch);

}  // namespace lumiqo::probe
