#pragma once

#include <QRect>
#include <QString>

namespace lumiqo {

// Layouts are written in twips, as the designers measured them: 15 twips make
// one logical pixel, and Qt scales logical pixels on high-DPI screens. A value
// that falls between two pixels snaps to the nearer one.
constexpr int kTwipsPerPixel = 15;

constexpr int Px(double twips)
{
    const double pixels = twips / kTwipsPerPixel;
    return int(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// Names a control as the layout names it and puts it where the layout puts
// it, in twips within its container.
template <class Control>
Control* Place(Control* control, const QString& name, int left, int top, int width, int height)
{
    control->setObjectName(name);
    control->setGeometry(TwipsRect(left, top, width, height));
    return control;
}

}  // namespace lumiqo
