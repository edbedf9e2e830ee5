#pragma once

#include <QLabel>

namespace lumiqo {

// A label that answers a click, and looks like any other label: a left
// button pressed and released over it raises Clicked(). Given the focus (a
// window may allow it), Enter and Space raise it too, and it shows the focus
// ring.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    ClickableLabel(const QString& text, QWidget* parent);

signals:
    void Clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumiqo
