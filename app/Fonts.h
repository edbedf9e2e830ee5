#pragma once

#include <QFont>
#include <QString>

namespace lumiqo {

// Maps the Chinese font names the layouts ask for onto installed CJK faces,
// and sets the 9-point Simplified Chinese default font: every window's, and
// so every control's without a font of its own. Call before any window and
// after the style is set: setting a style takes again the fonts a desktop
// theme gives each kind of control (GTK's theme on Qt 6.8 gives labels and
// buttons its wider interface font), which outrank the application's font
// until that is set again.
void InstallFonts();

// A layout font: family, size in points and bold or regular weight.
QFont LayoutFont(const QString& family, double points, bool bold);

}  // namespace lumiqo
