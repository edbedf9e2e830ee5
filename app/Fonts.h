#pragma once

#include <QFont>
#include <QString>

namespace lumiqo {

// Maps the Chinese font names the layouts ask for onto installed CJK faces,
// and sets the 9-point Simplified Chinese default font. Call before any window.
void InstallFonts();

// A layout font: family, size in points and bold or regular weight.
QFont LayoutFont(const QString& family, double points, bool bold);

}  // namespace lumiqo
