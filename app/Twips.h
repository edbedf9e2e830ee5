#pragma once

#include <QRect>

namespace lumiqo {

// Layouts are written in twips, as the designers measured them: 15 twips make
// one logical pixel, and Qt scales logical pixels on high-DPI screens.
constexpr int kTwipsPerPixel = 15;

constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace lumiqo
