#include "app/Picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumiqo {

Picture::Picture(const QString& resource, Fit fit, QWidget* parent)
    : QWidget(parent), pixmap_(resource), fit_(fit)
{
    setFocusPolicy(Qt::NoFocus);
    if (fit_ == Fit::Natural)
        resize(pixmap_.deviceIndependentSize().toSize());
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fit_ == Fit::Stretch)
        painter.drawPixmap(rect(), pixmap_);
    else
        painter.drawPixmap(0, 0, pixmap_);
}

void Picture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace lumiqo
