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

std::optional<QPoint> FindPart(const QImage& shot, const QImage& part)
{
    const QImage screen = shot.convertToFormat(QImage::Format_RGB32);
    const QImage wanted = part.convertToFormat(QImage::Format_RGB32);
    const int width = wanted.width(), height = wanted.height();
    if (width == 0 || height == 0 || width > screen.width() || height > screen.height())
        return std::nullopt;
    const auto pixel = [](const QImage& image, int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0xffffff;
    };
    // A pixel unlike the first is tried first: most places fail on it.
    QPoint key;
    for (int y = 0; y < height && key.isNull(); ++y) {
        for (int x = 0; x < width && key.isNull(); ++x) {
            if (pixel(wanted, x, y) != pixel(wanted, 0, 0))
                key = QPoint(x, y);
        }
    }
    if (key.isNull())
        return std::nullopt;  // all one colour: would be found anywhere
    const QRgb keyPixel = pixel(wanted, key.x(), key.y());
    for (int top = 0; top + height <= screen.height(); ++top) {
        for (int left = 0; left + width <= screen.width(); ++left) {
            if (pixel(screen, left + key.x(), top + key.y()) != keyPixel)
                continue;
            bool same = true;
            for (int y = 0; y < height && same; ++y) {
                const QRgb* a = reinterpret_cast<const QRgb*>(screen.constScanLine(top + y)) + left;
                const QRgb* b = reinterpret_cast<const QRgb*>(wanted.constScanLine(y));
                for (int x = 0; x < width && same; ++x)
                    same = (a[x] & 0xffffff) == (b[x] & 0xffffff);
            }
            if (same)
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}

}  // namespace lumiqo::test
