#include "tests/support/Likeness.h"

namespace lumiqo::test {

double ShareAlike(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    qint64 alike = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            alike += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) <= tolerance;
        }
    }
    return double(alike) / (qint64(a.width()) * a.height());
}

}  // namespace lumiqo::test
