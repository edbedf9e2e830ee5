#pragma once

#include <QImage>

namespace lumiqo::test {

// The share of pixels, 0 to 1, that two equally sized images have alike
// within a tolerance summed over the three colour channels.
double ShareAlike(const QImage& a, const QImage& b, int tolerance = 0);

}  // namespace lumiqo::test
