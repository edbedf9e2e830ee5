#pragma once

#include <QLabel>

namespace lumiqo {

// A label that answers a click, and looks like any other label: a left
// button pressed and released over it raises Clicked().
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    ClickableLabel(const QString& text, QWidget* parent);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace lumiqo
