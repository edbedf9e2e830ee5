#include "ui/controls/Picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumiqo {

Picture::Picture(const QString& resource, Fit fit, QWidget* parent) : QWidget(parent), pixmap_(resource), fit_(fit)
{
    setFocusPolicy(Qt::NoFocus);
    // At its natural size the box is the picture's, whatever the layout says.
    if (fit_ == Fit::Natural)
        setFixedSize(pixmap_.deviceIndependentSize().toSize());
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fit_ == Fit::Natural) {
        painter.drawPixmap(0, 0, pixmap_);
        return;
    }
    // Scaled once per size, with area averaging: a picture shrunk to a fifth
    // stays clean.
    if (stretched_.size() != size() * devicePixelRatioF()) {
        stretched_ = pixmap_.scaled(size() * devicePixelRatioF(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        stretched_.setDevicePixelRatio(devicePixelRatioF());
    }
    painter.drawPixmap(0, 0, stretched_);
}

void Picture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

}  // namespace lumiqo
