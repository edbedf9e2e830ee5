#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

class QPainter;

namespace lumiqo {

// The one focus ring of Lumiqo's own controls and push buttons: 2 pixels
// wide, in a colour that stands out from what lies under it in light and dark
// palettes alike.
constexpr int kFocusRingWidth = 2;

// The highlight colour when it stands out enough from the background (a
// contrast ratio of at least 3), else the text colour, which always does.
QColor FocusRingColor(const QPalette& palette, QPalette::ColorRole background = QPalette::Window);
// Contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// Draws the ring just inside the rectangle.
void PaintFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette,
                    QPalette::ColorRole background = QPalette::Window);

// Gives every push button the ring when it has the keyboard focus. Call once,
// before any window.
void InstallFocusRings();

}  // namespace lumiqo
