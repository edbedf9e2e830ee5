#include "app/FocusRing.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include <cmath>

namespace lumiqo {
namespace {

double Luminance(const QColor& color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The platform's own style, with the ring drawn over a focused push button.
class FocusRingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && (option->state & State_HasFocus))
            PaintFocusRing(*painter, option->rect, option->palette, QPalette::Button);
    }
};

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FocusRingColor(const QPalette& palette, QPalette::ColorRole background)
{
    const QColor under = palette.color(background);
    const QColor highlight = palette.color(QPalette::Highlight);
    if (ContrastRatio(highlight, under) >= 3.0)
        return highlight;
    return palette.color(background == QPalette::Button ? QPalette::ButtonText : QPalette::WindowText);
}

void PaintFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette, QPalette::ColorRole background)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(FocusRingColor(palette, background), kFocusRingWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen of width 2 straddles its line: one pixel in, so the ring lies
    // wholly inside.
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.restore();
}

void InstallFocusRings()
{
    // With no style of its own given, the proxy takes the one Qt would have
    // chosen (the desktop's, or the user's -style).
    QApplication::setStyle(new FocusRingStyle);
}

}  // namespace lumiqo
