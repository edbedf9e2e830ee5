/*
 * Draws wrapped text itself, shifted up by the amount it overflows the box, within a limit.
 */
#include "ui/controls/FittedLabel.h"

#include <QPainter>

namespace lumiqo {

FittedLabel::FittedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int flags = int(alignment()) | Qt::TextWordWrap;
    const QRect box = contentsRect();
    const QRect needed = fontMetrics().boundingRect(box, flags, text());
    // Text that fits gives 0 and stays put. With an overflow of 9, height 16, ascent 12 and
    // leading 0, the lift stops at 6.
    const int overflow = std::max(0, needed.bottom() - box.bottom());
    // Never raise the first line above its own ascent.
    const int lift = std::min(overflow, fontMetrics().height() - fontMetrics().ascent() + fontMetrics().leading() + 2);
    painter.drawText(box.translated(0, -lift), flags, text());
}

}  // namespace lumiqo
