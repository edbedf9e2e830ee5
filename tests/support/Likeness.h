#pragma once

#include <QImage>
#include <QPoint>

#include <optional>

namespace lumiqo::test {

// The share of pixels, 0 to 1, that two equally sized images have alike
// within a tolerance summed over the three colour channels.
double ShareAlike(const QImage& a, const QImage& b, int tolerance = 0);

// Where a part of a picture lies, pixel for pixel (alpha aside), in a larger
// one, such as a window's own drawing in a shot of the screen it is shown
// on unscaled; the first place from the top left. None for a part all of
// one colour, which would be found anywhere.
std::optional<QPoint> FindPart(const QImage& shot, const QImage& part);

}  // namespace lumiqo::test
