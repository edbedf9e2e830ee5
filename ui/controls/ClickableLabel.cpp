/*
 * Turns a left release or a confirming key into Clicked() on a plain QLabel, and paints the focus
 * ring over the label's own drawing.
 */
#include "ui/controls/ClickableLabel.h"

#include "app/FocusRing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace lumiqo {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickableLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit Clicked();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget pressed keeps the mouse until the release, so the pointer may have left by then;
    // releasing outside cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    PaintFocusRing(painter, rect(), palette(), backgroundRole());
}

}  // namespace lumiqo
